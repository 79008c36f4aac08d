/*
 * Runs a one-control child window: the drop-down is stretched over the client area, and a pick in
 * it is passed on to the panel given to Create.
 */
#include "webpanels/ZbptCycle.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "webpanels/CommunityPanel.h"

using namespace platform::ui;

DialogTemplate CZbptCycle::CycleTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.width = 41;
    t.height = 98;
    t.style = WS_CHILD | WS_VISIBLE;
    t.fontFace = "宋体";
    t.fontPoints = 10;
    t.items = {{ControlKind::ComboBox, IDC_CYCLE, "", 0, 0, 41, 98,
                WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST}};
    return t;
}

CZbptCycle::CZbptCycle() : ChildDialog(CycleTemplate()) { BindControl(IDC_CYCLE, m_wndCycle); }

CZbptCycle::~CZbptCycle() = default;

// The panel is stored before the window is created, so a command arriving during creation already
// finds it.
bool CZbptCycle::Create(Window* parent, ICommunityPanel* panel) {
    m_pPanel = panel;
    return CreateChild(parent);
}

void CZbptCycle::OnInitDialog() {
    // Selection returns an index into this list, so the order of the entries matters to its
    // callers.
    for (const char* period : {"一周", "一个月"}) m_wndCycle.AddString(period);
    m_wndCycle.Move(ClientRect());
}

// Without the Exists test a call before Create would ask a combo that has no window.
int CZbptCycle::Selection() const { return m_wndCycle.Exists() ? m_wndCycle.GetCurSel() : -1; }

bool CZbptCycle::OnEraseBackground(DeviceContext& dc) {
    dc.FillSolidRect(ClientRect(), Rgb(0, 0, 0));
    return true;
}

bool CZbptCycle::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_CYCLE && notifyCode == CBN_SELCHANGE) {
        if (m_pPanel) m_pPanel->OnCycleChanged();
        return true;
    }
    return ChildDialog::OnCommand(id, notifyCode);
}
