// Writes the shipped page templates and their setup.ini page lists into an
// install folder with the terminal's own template writer.
#include <cstdio>

#include "pages/DefaultPages.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tptgen <install folder>\n");
        return 2;
    }
    platform::SetInstallFolder(argv[1]);
    const std::string newsTypes = platform::ReadWholeFile("newstype.dat").value_or("");
    for (const char* folder : {"TPT\\DEFAULT_TPT", "TPT\\DEFAULT", "TPT\\CUSTOM_TPT"}) platform::CreateFolders(folder);
    for (const ShippedFile& file : ShippedPageFiles(newsTypes)) {
        if (!platform::WriteWholeFile(file.path, file.bytes)) {
            std::fprintf(stderr, "tptgen: cannot write %s\n", file.path.c_str());
            return 1;
        }
    }
    for (const ShippedSetting& setting : ShippedPageSettings())
        platform::ProfileWriteString("setup.ini", setting.section, setting.key, setting.value);
    return 0;
}
