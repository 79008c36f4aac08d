#pragma once
// For the plug-in's tests: a fresh host folder for the global (where the
// plug-in reads PluginBusiness.xml and writes its data folder), and the
// configuration texts the tests write there.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "plugin/core/Global.h"
#include "plugin/vq/Utility.h"

namespace plugin::testing {

class ScopedHostFolder {
public:
    ScopedHostFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("deva-plugin-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
        Global& global = TheGlobal();
        previous_ = global.moduleFolder;
        vq::InitModulePaths(global, "/opt/deva/deva", Folder());
    }
    ~ScopedHostFolder() {
        vq::InitModulePaths(TheGlobal(), "/opt/deva/deva", previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Folder() const { return path_.string() + "/"; }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    void WriteConfiguration(const std::string& text) const { WriteFile("PluginBusiness.xml", text); }

private:
    std::filesystem::path path_;
    std::string previous_;
};

// A configuration naming every request type under "/api/<type>?" at `url`.
inline std::string FullConfiguration(const std::string& url, const std::string& signWord = "vorns") {
    std::string text = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<setup><business><interface_http url=\"" + url +
                       "\" sign=\"" + signWord + "\"><interface_request_type>";
    for (int type : {0x1010, 0x1020, 0x1030, 0x1040, 0x1060, 0x1070, 0x1080, 0x1090, 0x1100, 0x1110, 0x1120,
                     0x1130, 0x1140, 0x1150}) {
        char key[16];
        std::snprintf(key, sizeof key, "%x", type);
        text += std::string("<node key=\"") + key + "\" value=\"/api/" + key + "?\"/>";
    }
    text += "</interface_request_type><interface_response_type>"
            "<node key=\"-10\" value=\"insufficient margin\"/>"
            "</interface_response_type></interface_http></business></setup>\n";
    return text;
}

}  // namespace plugin::testing
