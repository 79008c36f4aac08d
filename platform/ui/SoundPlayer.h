#pragma once
// Plays a sound file and returns at once. One player serves the program, so
// a second sound replaces the first; a file that cannot be played plays
// nothing.
#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

void PlaySoundFile(std::string_view path);

// Tests hear what would be played instead of the device.
class ScopedSoundRecorder {
public:
    explicit ScopedSoundRecorder(std::function<void(const std::string& path)> recorder);
    ~ScopedSoundRecorder();
    ScopedSoundRecorder(const ScopedSoundRecorder&) = delete;
    ScopedSoundRecorder& operator=(const ScopedSoundRecorder&) = delete;

private:
    std::function<void(const std::string&)> previous_;
};

}  // namespace platform::ui
