/*
 * Builds named spdlog loggers, keeps them in a locked map and sends messages given with a level
 * name through the one called "system". Instance supplies the process's log when the global has
 * none. Init has to run before WriteText, which discards messages until then.
 */
#include "plugin/vq/Log.h"

#include <iostream>
#include <mutex>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "plugin/core/Global.h"
#include "plugin/vq/Utility.h"

namespace vq::log {

namespace {
constexpr const char* kEol = "\r\n";

std::unique_ptr<spdlog::formatter> Formatter(const std::string& pattern) {
    return std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::local, kEol);
}

spdlog::level::level_enum LevelOf(const std::string& name) {
    static const std::pair<const char*, spdlog::level::level_enum> kLevels[] = {
        {"error", spdlog::level::err},
        {"warn", spdlog::level::warn},
        {"trace", spdlog::level::trace},
        {"critical", spdlog::level::critical},
    };
    for (const auto& [text, level] : kLevels)
        if (name == text) return level;
    return spdlog::level::info;
}
}  // namespace

Log::Log(std::string folderText) : folder(std::move(folderText)) {}

Log* Log::Instance() {
    plugin::Global& global = plugin::TheGlobal();
    static std::mutex creating;
    // Held across both the check and the creation, so two threads calling at once cannot each make
    // a Log.
    std::lock_guard lock(creating);
    // NOTE: one Log for the process, kept until it ends: a host that hands a
    // null log slot at every open must not leave another set of open log files
    // behind each time.
    static Log* made = nullptr;
    if (!global.log) {
        if (!made) {
            made = new Log(std::string(global.dataFolder) + "log/");
            made->Init();
        }
        global.log = made;
    }
    return global.log;
}

int Log::Init() {
    if (initialised) return 0;
    CreateFolderPath(folder.c_str());
    spdlog::set_level(spdlog::level::info);
    spdlog::set_formatter(Formatter("[%Y%m%d %H:%M:%S.%e][%t][%L] %^%v%$"));
    // This reaches the loggers in spdlog's own registry. Those from Create are built directly and
    // live only in this class, which is why Create sets their level and format itself.
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) {
        logger->info("{}", "------- 安全、稳定、声誉 -------");
    });
    system = Create("system");
    initialised = true;
    return 0;
}

std::shared_ptr<spdlog::logger> Log::Create(const std::string& name) {
    try {
        auto console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
        // The file changes at 00:00, and an existing one is appended to, not truncated.
        auto file = std::make_shared<spdlog::sinks::daily_file_sink_mt>(folder + name + ".log", 0, 0, false);
        auto logger = std::make_shared<spdlog::logger>(name, spdlog::sinks_init_list{console, file});
        logger->set_level(spdlog::level::info);
        logger->set_formatter(Formatter("[%Y/%m/%d %H:%M:%S] %^%v%$"));
        // Trace is the lowest level, so each message written is flushed at once.
        logger->flush_on(spdlog::level::trace);
        loggers.set(name, logger);
        return logger;
    } catch (const spdlog::spdlog_ex& error) {
        std::cout << "Log initialization failed: " << error.what() << "\n";
        return {};
    }
}

// The logger's files close here only if nobody else still holds the shared pointer.
void Log::Drop(const std::string& name) { loggers.take(name); }

void Log::WriteText(const std::string& level, const std::string& message) {
    if (!initialised || message.empty()) return;
    // The map's mutex is held while the message is written, so the callback must not touch the
    // map.
    bool written = loggers.visit("system", [&](const std::string&, std::shared_ptr<spdlog::logger>& logger) {
        logger->log(LevelOf(level), "{}", message);
    });
    if (written) return;
    // Reached when "system" is absent, as after a Drop or a failed creation. It runs after the
    // visit has returned, because Create locks the same non-recursive mutex.
    if (auto logger = Create("system")) logger->log(LevelOf(level), "{}", message);
}

}  // namespace vq::log
