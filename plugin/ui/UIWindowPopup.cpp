/*
 * Builds a skinned window, fills it and blocks in a modal run until a click or the system close
 * ends it. Both show methods begin with CreatePopup, which installs the handlers and then calls
 * the virtual InitWindow, so a derived popup can look up and fill its controls before it is seen.
 * Clicks go to the virtual OnNotify, which ends the run through CloseWith. A window that cannot be
 * created gives 0, the same number the system close uses.
 */
#include "plugin/ui/UIWindowPopup.h"

#include <algorithm>

namespace plugin::ui {

namespace {

// The lines of a text split at "\n" and "\r\n".
std::vector<std::string> Lines(const std::string& text) {
    // There is at least one line, even for an empty text, and ShowMessage relies on that. "a\r\nb"
    // gives "a" and "b"; a final "\n" adds an empty line.
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) return lines;
        at = end + 1;
    }
}

}  // namespace

UIWindowPopup::UIWindowPopup(std::string skinFile) : m_skinFile(std::move(skinFile)) {}

UIWindowPopup::~UIWindowPopup() = default;

bool UIWindowPopup::CreatePopup(platform::skin::SkinWindow* parent) {
    if (!m_window.Create(SkinFolder(), m_skinFile, "", false, parent)) return false;
    platform::skin::SkinWindow::Handlers handlers;
    // The handlers keep this, so the popup must stay at its address while the window exists.
    handlers.notify = [this](const Notification& n) { OnNotify(n); };
    handlers.systemCommand = [this](SystemCommand command) {
        if (command != SystemCommand::Close) return false;
        CloseWith(0);
        return true;
    };
    m_window.SetHandlers(handlers);
    // Called here and not in the constructor, where a derived class's override would not be
    // reached.
    InitWindow();
    return true;
}

void UIWindowPopup::InitWindow() { m_cancel = m_window.Find("cancelbtn"); }

void UIWindowPopup::OnNotify(const Notification& notification) {
    if (notification.type != "click") return;
    if (notification.sender == "closebtn") CloseWith(1);
    else if (notification.sender == "cancelbtn") CloseWith(2);
}

void UIWindowPopup::CloseWith(int result) {
    // Closing again after the window has gone does nothing.
    if (m_window.Exists()) m_window.Close(result);
}

int UIWindowPopup::ShowSettingPopup(platform::skin::SkinWindow* parent, bool hideCancel) {
    if (!CreatePopup(parent)) return 0;
    if (hideCancel && m_cancel) m_cancel->SetVisible(false);
    m_window.Centre();
    return m_window.RunModal();
}

int UIWindowPopup::ShowMessage(platform::skin::SkinWindow* parent, const std::string& text, const std::string& caption,
                               int, bool hideCancel) {
    if (!CreatePopup(parent)) return 0;
    if (hideCancel && m_cancel) m_cancel->SetVisible(false);
    Control* iconArea = m_window.Find("MessageBox_IconLayout");
    // No icon is ever given, so its area goes whenever the skin has one.
    if (m_window.Find("MessageBox_Icon") && iconArea) iconArea->SetVisible(false);
    if (Control* captionText = m_window.Find("MessageBox_Caption")) captionText->SetText(caption);
    Control* message = m_window.Find("MessageBox_Text");
    if (message && m_window.Find("MessageBox_TextLayout")) {
        message->SetText(text);
        const std::vector<std::string> lines = Lines(text);
        const std::string longest =
            *std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        const platform::skin::Extent measured = m_window.MeasureLine(longest);
        const bool iconShown = iconArea && iconArea->IsVisible();
        m_window.Resize(measured.width + (iconShown ? 100 : 65),
                        measured.height * static_cast<int>(lines.size()) + 80);
    }
    // Centring depends on the size, so it comes after the resize.
    m_window.Centre();
    return m_window.RunModal();
}

}  // namespace plugin::ui
