#pragma once
// The side bar and the keyboard wizard: the bar's indicator chooser, its
// exchange list, the code entry box with its instrument list, and the
// wizard opened by letters typed in a chart. The codes they choose go
// through the code router to the shown page. What they need of the frame
// comes through FrameSideBarHost.
#include <cstdint>
#include <memory>
#include <string>

#include "app/SideBar.h"
#include "lists/FrameEdit.h"
#include "lists/FrameList.h"
#include "lists/KeyBoardDlg.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/Geometry.h"

class CCodeRouter;
class CPageBook;

namespace platform::ui {
class Window;
struct CommandState;
}  // namespace platform::ui

// What the side bar and the wizard ask of the window that holds them. The
// main frame implements it; they never reach the frame's other parts.
class FrameSideBarHost {
public:
    virtual ~FrameSideBarHost() = default;

    // The bars placed again after the side bar was shown or hidden.
    virtual void LayOutBars() = 0;
    // The frame's client area on the screen: the wizard opens in its lower right corner.
    virtual platform::ui::Rect ScreenClientRect() const = 0;
};

class CFrameSideBar {
public:
    static constexpr uint32_t ID_VIEW_SIDEBAR = 32908;

    CFrameSideBar(FrameSideBarHost& host, CPageBook& pages, CCodeRouter& codes)
        : m_Host(host), m_Pages(pages), m_Codes(codes) {}
    CFrameSideBar(const CFrameSideBar&) = delete;
    CFrameSideBar& operator=(const CFrameSideBar&) = delete;

    // The bar on `frame`, its lists filled; shown while it is made.
    bool CreateBar(platform::ui::Window& frame);
    // The wizard made hidden, owned by `frame`, which gets its results.
    bool CreateKeyboardWizard(platform::ui::Window& frame);
    void DestroyKeyboardWizard();

    // The lists' notices (the frame receives them from the bar).
    bool RunNotice(uint32_t id, uint32_t notifyCode);
    bool UpdateCommand(platform::ui::CommandState& state) const;
    void RegisterCommands(platform::ui::CommandTable& table);

    void FillList();
    void OnSelchangeList1();
    // A double click on an exchange: the active quote list or blank pane takes its codes.
    void OnDblclkList1();
    void OnSelchangeList2();
    void OnSelchangeParam();

    void OnViewSidebar();
    void HideSideBar();
    bool IsShown() const { return m_wndSideBar.IsShown(); }
    // The controls the page cycling locks.
    void EnableControls(bool enable) { m_wndSideBar.EnableControls(enable); }
    // The bar placed down the right from `top` to `bottom` of a frame
    // `right` wide: the right edge it leaves the client area.
    int LayOut(int top, int bottom, int right);

    void ShowKeyboardWizard();
    void TypeToKeyboardWizard(char character);

    CSideBar& Bar() { return m_wndSideBar; }
    CFrameEdit& CodeEntryBox() { return m_wndFrameEdit; }
    CFrameList& CodeDropList() { return m_wndFrameList; }
    CKeyBoardDlg* KeyboardWizard() const { return m_pKeyBoardDlg.get(); }
    int SelectedExchange() const { return m_nSelectedExchange; }
    // The indicator last chosen in the bar's box.
    const std::string& Indicator() const { return m_strIndicator; }

private:
    void ListExchangeInstruments(uint8_t exchangeId);

    FrameSideBarHost& m_Host;  // Not owned: the frame that holds the bar.
    CPageBook& m_Pages;        // Not owned: the frame's.
    CCodeRouter& m_Codes;      // Not owned: the frame's.
    CSideBar m_wndSideBar;
    CFrameEdit m_wndFrameEdit;
    CFrameList m_wndFrameList;
    std::unique_ptr<CKeyBoardDlg> m_pKeyBoardDlg;  // Owned; made hidden with the frame.
    platform::ui::Size m_sizeKeyBoardDlg;
    int m_nSelectedExchange = 0;
    std::string m_strIndicator;
};
