#pragma once
// The splitter of a page's split node: two panes, a bar 5 pixels wide.
#include "platform/ui/Splitter.h"

class CTalvoSplitter : public platform::ui::Splitter {
public:
    static constexpr int kBarWidth = 5;
    explicit CTalvoSplitter(platform::ui::SplitDirection direction) : Splitter(direction) {}

protected:
    int OnCreate() override {
        SetBarWidth(kBarWidth);
        return Splitter::OnCreate();
    }
    // A moved bar changes the page: its sizes are saved with it, at exit too.
    void OnBarMoved() override;
};
