#pragma once
// The running instance's ear for a second start: a local socket beside the
// single-instance lock. The second start asks the running one to come to
// the front, as desktop programs do, instead of ending unseen.
#include <functional>
#include <memory>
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
    static std::string SocketPath(const std::string& name);

private:
    struct State;
    std::unique_ptr<State> state_;  // Owned.
};

// Shows every shown top-level window of the program again (restoring a
// minimised one), raises it and activates the last one.
void BringShownWindowsToFront();

}  // namespace platform::ui
