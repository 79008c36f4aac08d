// Writes the site files into an install folder:
//   sitegen <install folder>
// and prints the allowed-market list that a login must hand over for the
// store to load every exchange.
#include <cstdio>

#include "tools/sitegen/SiteFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <install folder>\n", argv[0]);
        return 2;
    }
    const std::vector<SiteExchange> universe = BuildSiteUniverse();
    if (!WriteSiteFiles(argv[1], SiteFiles(universe, SiteDaylightZones()))) {
        std::fprintf(stderr, "sitegen: could not write into %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", AllowedMarketList(universe).c_str());
    return 0;
}
