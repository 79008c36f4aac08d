/*
 * Measures a dialog template's font and turns the template's dialog units into pixels and its
 * items into child windows. The constructor fixes the base units, and ToPixels scales by them for
 * ClientSize and CreateItems alike. The layout keeps a reference to the template, so the template
 * must outlive it.
 */
#include "platform/ui/DialogLayout.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StaticControl.h"

namespace platform::ui {

namespace {

// Rounds to the nearest integer, halves away from zero, with a 64-bit product so the
// multiplication does not overflow. With a base width of 6, 7 units give (42 + 2) / 4 = 11 pixels
// and -7 give -11.
int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) return 0;
    long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product >= 0 ? product + denominator / 2 : product - denominator / 2) / denominator);
}

std::unique_ptr<Window> MakeControl(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button: return std::make_unique<Button>();
    case ControlKind::Edit: return std::make_unique<Edit>();
    case ControlKind::Static: return std::make_unique<StaticControl>();
    case ControlKind::ComboBox: return std::make_unique<ComboBox>();
    case ControlKind::ListBox: return std::make_unique<ListBox>();
    case ControlKind::Progress: return std::make_unique<ProgressBar>();
    }
    return std::make_unique<StaticControl>();
}

}  // namespace

DialogLayout::DialogLayout(const DialogTemplate& dialogTemplate)
    : template_(dialogTemplate), font_(Font::FromPoints(dialogTemplate.fontFace, dialogTemplate.fontPoints * 10)) {
    Bitmap probe(1, 1);
    DeviceContext dc(probe);
    dc.SelectFont(font_);
    Size letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // 52 letters were measured, so width / 26 is twice the average; adding 1 before halving rounds
    // it. A width of 312 gives 12, then 13 / 2 = 6.
    baseUnits_ = Size{(letters.width / 26 + 1) / 2, dc.GetTextMetrics().height};
}

Rect DialogLayout::ToPixels(const Rect& dialogUnits) const {
    // Edges are scaled rather than widths, so items that touch in dialog units still touch in
    // pixels.
    return Rect{MulDiv(dialogUnits.left, baseUnits_.width, 4), MulDiv(dialogUnits.top, baseUnits_.height, 8),
                MulDiv(dialogUnits.right, baseUnits_.width, 4), MulDiv(dialogUnits.bottom, baseUnits_.height, 8)};
}

Size DialogLayout::ClientSize() const { return ToPixels(Rect{0, 0, template_.width, template_.height}).Extent(); }

void DialogLayout::CreateItems(Window& parent, const std::map<uint32_t, Window*>& bound,
                               std::vector<std::unique_ptr<Window>>& owned) const {
    for (const DialogItem& item : template_.items) {
        Window* control = nullptr;
        if (auto it = bound.find(item.id); it != bound.end()) {
            control = it->second;
        } else {
            // Stored before Create runs, so a control that could not be made still stays in
            // `owned`; the loop then goes on with the next item.
            owned.push_back(MakeControl(item.kind));
            control = owned.back().get();
        }
        Rect pixels = ToPixels(Rect{item.x, item.y, item.x + item.width, item.y + item.height});
        // A combo box's template height is its dropped list's; closed, it is one line high.
        if (item.kind == ControlKind::ComboBox)
            pixels.bottom = pixels.top + std::min(pixels.Height(), baseUnits_.height + 8);
        if (!control->Create(&parent, pixels, item.style | WS_CHILD, item.id)) {
            std::fprintf(stderr, "template %u: control %u was not made\n", template_.id, item.id);
            continue;
        }
        control->SetFont(font_);
        // An empty template text leaves a bound window's own text alone.
        if (!item.text.empty()) control->SetText(item.text);
    }
}

}  // namespace platform::ui
