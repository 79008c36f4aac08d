#pragma once
// The page tab control: one tab a page, drawn by the program (centred text,
// the selected tab's in another colour). A click on a tab selects it and
// tells the frame which page to show.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Window.h"

// The frame's "show the page of tab wParam" message.
inline constexpr uint32_t WM_SHOW_PAGE = platform::ui::WM_USER + 15;
// The frame's "rename the page of tab wParam" message.
inline constexpr uint32_t WM_RENAME_PAGE = platform::ui::WM_USER + 4402;

class CWindowTabCtrl : public platform::ui::Window {
public:
    static constexpr uint32_t kControlId = 33252;
    static constexpr platform::ui::ColorRef kSelectedText = 0xFFFF00;
    static constexpr platform::ui::ColorRef kText = 0xFFFFFF;
    static constexpr platform::ui::ColorRef kBackground = 0x333333;
    static constexpr uint32_t ID_RENAME = 33695;
    static constexpr uint32_t ID_DELETE = 32884;
    // A "+" tab asks the frame for File New while there are at most this many tabs.
    static constexpr uint32_t kFileNew = 57600;
    static constexpr int kMostTabs = 16;

    // Reads the default templates' names, which keep their tabs fixed.
    CWindowTabCtrl();

    // `frame` receives WM_SHOW_PAGE.
    void SetNotifyWindow(platform::ui::Window* frame) { m_pNotify = frame; }

    int InsertItem(int index, std::string text, intptr_t param);
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    std::string GetItemText(int index) const;
    void SetItemText(int index, std::string text);
    intptr_t GetItemParam(int index) const;
    int GetCurSel() const { return m_nSelected; }
    int SetCurSel(int index);
    platform::ui::Rect GetItemRect(int index) const;

    // `deletePage` removes a page (its name and ".TPT") from the lists and
    // closes it: the frame's.
    void SetDeletePage(std::function<void(const std::string&)> deletePage) { m_DeletePage = std::move(deletePage); }

    // Replaces what a chosen tab does (below) with `handler`, given the tab.
    void SetSelchangeHandler(std::function<void(int)> handler) { m_Selchange = std::move(handler); }

    // The selection changed by the user: the page of the tab is shown.
    void OnSelchangeTab();
    // A default template's tab and the user's own page have no menu.
    bool IsFixedTab(int index) const;
    void OnRename();
    void OnDelete();

    std::string m_strDefault;

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    struct Item {
        std::string text;
        intptr_t param = 0;
    };
    std::vector<Item> m_Items;
    int m_nSelected = -1;
    platform::ui::Window* m_pNotify = nullptr;  // Not owned.
    std::function<void(const std::string&)> m_DeletePage;
    std::function<void(int)> m_Selchange;
};
