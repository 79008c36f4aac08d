#pragma once
// A picture that plays: the frames of a numbered animated picture
// (RES\<id>.gif in the install folder, as our image generator writes it),
// each shown for its own delay, over a background colour where the picture
// is see-through. It draws in its window's own paint.
#include <cstdint>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

namespace platform::ui {

class AnimationControl : public Control {
public:
    // False when there is no such picture or it has no frame; what was
    // loaded before is dropped either way.
    bool LoadNumbered(uint32_t id);
    void SetBackground(ColorRef color);
    // From the frame shown now; nothing without frames.
    void Play();
    // Keeps the frame shown now.
    void Stop();
    bool IsPlaying() const { return playing_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    int CurrentFrame() const { return current_; }

protected:
    bool OnEraseBackground(DeviceContext& dc) override;
    void OnPaint(DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    void OnDestroy() override;

private:
    struct Frame {
        Bitmap picture;  // as read, see-through parts kept
        Bitmap shown;    // over the background
        int delayMs = 100;
    };
    void ArmTimer();
    void ComposeFrames();

    std::vector<Frame> frames_;
    int current_ = 0;
    bool playing_ = false;
    ColorRef background_ = Rgb(255, 255, 255);
};

}  // namespace platform::ui
