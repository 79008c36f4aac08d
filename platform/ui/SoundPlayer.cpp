/*
 * Plays a local sound through one shared QSoundEffect, or hands its path to a recorder when one is
 * installed. Nested ScopedSoundRecorders each put back the one before.
 */
#include "platform/ui/SoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>
#include <utility>

#include "platform/Paths.h"

namespace platform::ui {

namespace {
std::function<void(const std::string&)>& Recorder() {
    static std::function<void(const std::string&)> recorder;
    return recorder;
}

QSoundEffect& Player() {
    static QSoundEffect* player = new QSoundEffect;  // lives for the run
    return *player;
}
}  // namespace

void PlaySoundFile(std::string_view path) {
    if (Recorder()) {
        // The recorder gets the path as given, unresolved and even when empty.
        Recorder()(std::string(path));
        return;
    }
    if (path.empty()) return;
    QSoundEffect& player = Player();
    // Ends the sound still playing before its source is replaced.
    player.stop();
    player.setSource(QUrl::fromLocalFile(QString::fromStdString(ResolvePath(path).string())));
    player.play();
}

ScopedSoundRecorder::ScopedSoundRecorder(std::function<void(const std::string& path)> recorder)
    : previous_(std::exchange(Recorder(), std::move(recorder))) {}

ScopedSoundRecorder::~ScopedSoundRecorder() { Recorder() = std::move(previous_); }

}  // namespace platform::ui
