#pragma once
// Edits and statics in colours of their own (the Hong Kong form's), a
// read-only edit whose background the login dialog sets, and the news
// keyword box in grey on dark grey.
#include "platform/ui/Edit.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/SystemColors.h"

class CMyEdit : public platform::ui::Edit {
public:
    void SetTextColor(platform::ui::ColorRef color) {
        m_clrText = color;
        SetColors(m_clrText, m_clrBack);
    }
    void SetBackColor(platform::ui::ColorRef color) {
        m_clrBack = color;
        SetColors(m_clrText, m_clrBack);
    }
    platform::ui::ColorRef TextColor() const { return m_clrText; }
    platform::ui::ColorRef BackColor() const { return m_clrBack; }

protected:
    int OnCreate() override {
        SetColors(m_clrText, m_clrBack);
        return Edit::OnCreate();
    }
    // The parent handles a right click as if it were on itself.
    void OnRButtonDown(uint32_t, platform::ui::Point point) override {
        platform::ui::Window* parent = Parent();
        if (!parent) return;
        const platform::ui::Point at = parent->ScreenToClient(ClientToScreen(point));
        parent->PostMessage(platform::ui::WM_RBUTTONDOWN, 4, platform::ui::MakeLParam(at.x, at.y));
    }

private:
    platform::ui::ColorRef m_clrText = platform::ui::Rgb(1, 1, 1);
    platform::ui::ColorRef m_clrBack = platform::ui::GetSysColor(platform::ui::COLOR_BTNFACE);
};

// Its text and background colours are the static's own (SetTextColor, SetBackColor).
class CMystatic : public platform::ui::StaticControl {
protected:
    int OnCreate() override {
        SetTextColor(platform::ui::Rgb(1, 1, 1));
        return StaticControl::OnCreate();
    }
};

class CReadOnlyEdit : public platform::ui::Edit {
public:
    // Until set, the edit keeps its default look.
    void SetBackColor(platform::ui::ColorRef color) {
        SetColors(platform::ui::Rgb(0, 0, 0), color);
        Invalidate();
    }
};

class CRetrievalEdit : public platform::ui::Edit {
public:
    static constexpr platform::ui::ColorRef kText = platform::ui::Rgb(160, 160, 160);
    static constexpr platform::ui::ColorRef kBack = platform::ui::Rgb(56, 56, 56);

protected:
    int OnCreate() override {
        SetColors(kText, kBack);
        return Edit::OnCreate();
    }
};
