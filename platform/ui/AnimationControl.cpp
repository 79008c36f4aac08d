/*
 * Decodes a numbered GIF into frames, flattens each over the background colour and steps through
 * them with a timer armed anew for every frame. ComposeFrames derives the images that painting
 * copies, while the timer only moves the index and asks for a repaint. Loading stops the play, so
 * Play has to be called again afterwards.
 */
#include "platform/ui/AnimationControl.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include <optional>
#include <string>

#include "platform/Files.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/DeviceContext.h"

namespace platform::ui {

namespace {

constexpr uint32_t kFrameTimer = 1;
// A frame without a delay of its own, or with one too short to see.
constexpr int kShortestDelayMs = 20;
constexpr int kDefaultDelayMs = 100;

}  // namespace

bool AnimationControl::LoadNumbered(uint32_t id) {
    Stop();
    frames_.clear();
    current_ = 0;
    const std::optional<std::string> bytes = ReadWholeFile("RES\\" + std::to_string(id) + ".gif");
    if (!bytes) return false;
    // The buffer reads from this array in place, so the array has to outlive the reader.
    QByteArray data(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "GIF");
    for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
        // Asked after read(), this is the wait before the next picture, which is how long the
        // frame just read stays up.
        const int delay = reader.nextImageDelay();
        Frame frame;
        frame.picture = BitmapOf(image.convertToFormat(QImage::Format_ARGB32));
        // A delay of 0 or 10 ms becomes 100, while 20 is kept.
        frame.delayMs = delay >= kShortestDelayMs ? delay : kDefaultDelayMs;
        frames_.push_back(std::move(frame));
        if (!reader.canRead()) break;
    }
    ComposeFrames();
    return !frames_.empty();
}

void AnimationControl::SetBackground(ColorRef color) {
    background_ = color;
    ComposeFrames();
}

void AnimationControl::ComposeFrames() {
    // Each pass starts from the untouched picture, so a second background colour leaves no trace
    // of the first.
    for (Frame& frame : frames_) {
        const QImage& picture = ImageOf(frame.picture);
        QImage shown(picture.size(), QImage::Format_RGB32);
        shown.fill(QColor(RedOf(background_), GreenOf(background_), BlueOf(background_)));
        QPainter painter(&shown);
        painter.drawImage(0, 0, picture);
        painter.end();
        frame.shown = BitmapOf(std::move(shown));
    }
    Invalidate();
}

void AnimationControl::Play() {
    if (frames_.empty() || playing_) return;
    playing_ = true;
    ArmTimer();
}

void AnimationControl::Stop() {
    if (!playing_) return;
    playing_ = false;
    KillTimer(kFrameTimer);
}

void AnimationControl::ArmTimer() {
    // Needs at least one frame, which both callers check first.
    SetTimer(kFrameTimer, static_cast<uint32_t>(frames_[current_].delayMs));
}

void AnimationControl::OnTimer(uint32_t id) {
    if (id != kFrameTimer || !playing_ || frames_.empty()) return Control::OnTimer(id);
    // With 3 frames, index 2 goes to (2 + 1) % 3 = 0, so the picture loops until stopped.
    current_ = (current_ + 1) % FrameCount();
    ArmTimer();
    Invalidate(false);
}

// OnPaint fills the whole client area itself, so nothing is left to erase.
bool AnimationControl::OnEraseBackground(DeviceContext&) { return true; }

void AnimationControl::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, background_);
    if (frames_.empty()) return;
    const Bitmap& shown = frames_[current_].shown;
    dc.BitBlt(0, 0, shown.Width(), shown.Height(), shown, 0, 0, SRCCOPY);
}

void AnimationControl::OnDestroy() {
    Stop();
    Control::OnDestroy();
}

}  // namespace platform::ui
