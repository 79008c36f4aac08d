#pragma once
// The base of the plug-in's long-lived service objects: a name, a log, the
// started and running flags and the threads the object starts and joins.
#include <atomic>
#include <list>
#include <string>
#include <thread>

namespace vq::log {
class Log;
}

namespace vq::core {
class ImplGlobal;

template <class LogT>
class ImplObject {
public:
    ImplObject(ImplGlobal* owner, std::string name) : owner(owner), name(std::move(name)) {}
    virtual ~ImplObject();
    ImplObject(const ImplObject&) = delete;
    ImplObject& operator=(const ImplObject&) = delete;

    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual int Init() = 0;
    virtual int Uninit() = 0;
    // Takes the slot's log and registers the object's named logger in it;
    // -1 when the slot holds null.
    virtual int SetLog(LogT** slot);

    ImplGlobal* owner = nullptr;  // Not owned.
    std::atomic<bool> started{false};
    std::atomic<bool> running{true};
    std::list<std::thread> threads;
    std::string name;
    LogT* log = nullptr;  // Not owned: the host's slot's.
};

extern template class ImplObject<vq::log::Log>;

}  // namespace vq::core
