// Writes the shipped page templates and their setup.ini page lists into an
// install folder with the terminal's own template writer, and the colour
// dialog's three preset sets with its own set writer. With --check it reads
// every template of the folder's TPT tree and fails on a pane out of place.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "pages/ColorSet.h"
#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"
#include "pages/PaneLayout.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

bool IsTemplateFile(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".TPT" || extension == ".tpt" || path.filename() == "defaultPage.dat";
}

int CheckTemplates(const std::filesystem::path& installFolder) {
    TptReadContext context;
    context.knownCode = [](std::string_view) { return true; };
    // The category pages a template carries are read against the folder's news types.
    context.newsTypes = [installFolder] { return platform::ReadWholeFile((installFolder / "newsType.dat").string()); };
    int faults = 0, checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installFolder / "TPT")) {
        if (!entry.is_regular_file() || !IsTemplateFile(entry.path())) continue;
        ++checked;
        const std::string file = entry.path().string();
        const std::string image = platform::ReadWholeFile(file).value_or("");
        const std::unique_ptr<CTree> root = RestorePageContent(image, TemplateVersion(image), context);
        const std::string fault = root ? PaneLayoutFault(*root) : "the page cannot be read";
        if (fault.empty()) continue;
        std::fprintf(stderr, "tptgen: %s: %s\n", file.c_str(), fault.c_str());
        ++faults;
    }
    if (checked == 0) std::fprintf(stderr, "tptgen: no template under %s\n", installFolder.string().c_str());
    return faults == 0 && checked > 0 ? 0 : 1;
}

int WriteShippedFiles(const char* installFolder) {
    platform::SetInstallFolder(installFolder);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--check") return CheckTemplates(argv[2]);
    if (argc == 2) return WriteShippedFiles(argv[1]);
    std::fprintf(stderr, "usage: tptgen <install folder> | tptgen --check <install folder>\n");
    return 2;
}
