#include "pages/TabStatus.h"

using namespace platform::ui;

bool CTabStatus::CreateBar(Window* frame, uint32_t id) {
    return Create(frame, Rect{0, 0, 10, kStripHeight}, WS_CHILD | WS_VISIBLE, id);
}
