#pragma once
// The login dialogs' text fields: while one has the focus, typing goes
// straight to it without the input method (a plain layout), and the
// layout the user had comes back when the focus leaves.
#include "platform/ui/Edit.h"

class CEditEx : public platform::ui::Edit {
protected:
    void OnSetFocus() override {
        Edit::OnSetFocus();
        if (!IsInputMethodEnabled()) return;
        m_bRestore = true;
        SetInputMethodEnabled(false);
    }
    void OnKillFocus() override {
        Edit::OnKillFocus();
        if (!m_bRestore) return;
        SetInputMethodEnabled(true);
        m_bRestore = false;
    }

private:
    bool m_bRestore = false;
};
