#pragma once
// The plug-in's named loggers: each writes to the console and to a daily file
// of the log folder; the "system" logger carries the messages other parts
// write by level name.
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "plugin/vq/Container.h"

namespace spdlog {
class logger;
}

namespace vq::log {

class Log {
public:
    explicit Log(std::string folder);

    // The global's log; creates and initialises one when it holds none.
    static Log* Instance();

    int Init();
    // A new named logger, replacing one of the same name; empty on failure.
    std::shared_ptr<spdlog::logger> Create(const std::string& name);
    void Drop(const std::string& name);

    // One message through "system" at the named level ("error", "warn",
    // "trace", "critical", anything else info).
    template <class... Args>
    void Write(const std::string& level, fmt::format_string<Args...> format, Args&&... args) {
        if (!initialised) return;
        WriteText(level, fmt::format(format, std::forward<Args>(args)...));
    }
    void WriteText(const std::string& level, const std::string& message);

    const std::string& Folder() const { return folder; }
    bool Has(const std::string& name) const { return loggers.contains(name); }

private:
    bool initialised = false;
    std::string folder;
    std::shared_ptr<spdlog::logger> system;
    vq::container::map<std::string, std::shared_ptr<spdlog::logger>> loggers;
};

}  // namespace vq::log
