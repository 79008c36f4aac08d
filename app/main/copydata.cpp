// Hands the running terminal a copy-data message, as another program of the
// installation does to ask for its receiver's re-configuration:
// `deva-copydata <cbData> [data]` sends cbData bytes (the data's, cut or
// filled with zero bytes to that count). cbData 50, 60 and 70 ask for the
// communication, network and PC-card re-initialisation.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DevaApp.h"
#include "platform/ui/InstanceBeacon.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    const unsigned long count = argc >= 2 ? std::strtoul(argv[1], &end, 10) : 0;
    if (argc < 2 || argc > 3 || *end != '\0' || count > platform::ui::InstanceBeacon::kMostCopyDataBytes) {
        std::fprintf(stderr, "usage: deva-copydata <cbData> [data]\n");
        return 2;
    }
    std::vector<uint8_t> bytes(count, 0);
    const std::string data = argc == 3 ? argv[2] : "";
    for (size_t i = 0; i < data.size() && i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(data[i]);
    if (!platform::ui::InstanceBeacon::SendCopyData(CDevaApp::kInstanceLockName, 0, bytes)) {
        std::fprintf(stderr, "deva-copydata: the terminal is not running\n");
        return 1;
    }
    return 0;
}
