#pragma once
// The running instance's ear for a second start: a local socket beside the
// single-instance lock. The second start asks the running one to come to
// the front, as desktop programs do, instead of ending unseen. Another
// program hands the running one a copy-data message the same way: the
// stand-in for the window system's copy-data message between programs.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform::ui {

class InstanceBeacon {
public:
    // Listens for the instance named `name` (the holder of its lock calls
    // this); `onRequest` runs on the user-interface thread.
    InstanceBeacon(const std::string& name, std::function<void()> onRequest);
    ~InstanceBeacon();
    InstanceBeacon(const InstanceBeacon&) = delete;
    InstanceBeacon& operator=(const InstanceBeacon&) = delete;

    bool Listening() const;

    // From a second start: hands the running instance the request to come
    // forward; false when no instance listens.
    static bool AskToComeForward(const std::string& name);
    // From another program: the running instance's main window gets
    // WM_COPYDATA posted, its payload a COPYDATASTRUCT of `dwData` and a copy
    // of the bytes (cbData their count, at most kMostCopyDataBytes); false
    // when no instance listens or there are too many bytes.
    static bool SendCopyData(const std::string& name, uintptr_t dwData, std::span<const uint8_t> bytes);
    static constexpr size_t kMostCopyDataBytes = 65536;
    static std::string SocketPath(const std::string& name);

private:
    struct State;
    std::unique_ptr<State> state_;  // Owned.
};

// Shows every shown top-level window of the program again (restoring a
// minimised one), raises it and activates the last one.
void BringShownWindowsToFront();

}  // namespace platform::ui
