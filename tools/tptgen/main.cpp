// Writes the shipped page templates and their setup.ini page lists into an
// install folder with the terminal's own template writer, and the colour
// dialog's three preset sets with its own set writer.
#include <cstdio>

#include "pages/ColorSet.h"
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
    platform::CreateFolders("COLOR");
    const std::array<ColorSet, 3> presets = PresetColorSets();
    for (size_t i = 0; i < presets.size(); ++i)
        if (!platform::WriteWholeFile(kPresetColorFiles[i], ColorSetFile(presets[i]))) {
            std::fprintf(stderr, "tptgen: cannot write %s\n", kPresetColorFiles[i]);
            return 1;
        }
    for (const ShippedSetting& setting : ShippedPageSettings())
        platform::ProfileWriteString("setup.ini", setting.section, setting.key, setting.value);
    return 0;
}
