/*
 * Edits an ordered set of titles by moving them between a list of available titles and a list of
 * chosen ones, and can save the set to a file or load it back. m_listTitle and m_nTitleType must
 * be set before OnInitDialog, which fills both lists from them. From then on each handler changes
 * m_listTitle together with the chosen list, so that row i of the list is title i of the vector;
 * the edits do not wait for OK. The file also holds the background painting and the file request
 * that other list code can call.
 */
#include "lists/StockDlg.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "common/controls/DialogSkin.h"
#include "common/controls/PromptMessage.h"
#include "platform/Files.h"
#include "platform/Paths.h"

using namespace platform::ui;

namespace {

constexpr int kHeaderHeight = 63;

bool Holds(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

bool ListHolds(const ListBox& list, const std::string& title) { return list.FindStringExact(title) != LB_ERR; }

}  // namespace

// The header picture is drawn only after the bottom bar succeeded; if that picture fails, nothing
// more is painted. The caller chooses the header's file name and the band it is stretched over.
void PaintListDialogBackground(DeviceContext& dc, const Rect& client, const char* header, const Rect& band) {
    if (!StretchSkinImage(dc, "IMAGE\\DlgBkg\\bottom_bar_bg.bmp", SkinBottomBarRect(client))) return;
    StretchSkinImage(dc, std::string("IMAGE\\DlgBkg\\") + header, band);
}

// The suffix is passed without its dot: "abc" gives the pattern "*.abc" and the default suffix
// "abc".
FileDialogRequest ListFileRequest(bool save, std::string filterName, const char* suffix) {
    FileDialogRequest request;
    request.save = save;
    request.folder = platform::InstallFolder();
    request.filterName = std::move(filterName);
    request.pattern = std::string("*.") + suffix;
    request.defaultSuffix = suffix;
    return request;
}

DialogTemplate CStockDlg::StockDlgTemplate() {
    DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "抬头设置";
    t.width = 280;
    t.height = 220;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
    // The style has no LBS_SORT: the chosen list must keep the order of m_listTitle, since rows
    // are matched to titles by position.
    const uint32_t list = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    t.items = {
        {ControlKind::Static, 0, "选项:", 10, 44, 60, 10},
        {ControlKind::ListBox, IDC_AVAILABLE, "", 10, 56, 100, 124, list},
        {ControlKind::Static, 0, "选中:", 170, 44, 60, 10},
        {ControlKind::ListBox, IDC_CHOSEN, "", 170, 56, 100, 124, list},
        {ControlKind::Button, IDC_ADD, ">", 118, 60, 44, 14, button},
        {ControlKind::Button, IDC_REMOVE, "<", 118, 80, 44, 14, button},
        {ControlKind::Button, IDC_ADD_ALL, "全部选中", 118, 100, 44, 14, button},
        {ControlKind::Button, IDC_REMOVE_ALL, "全部清除", 118, 120, 44, 14, button},
        {ControlKind::Button, IDC_UP, "上移一位", 118, 140, 44, 14, button},
        {ControlKind::Button, IDC_DOWN, "下移一位", 118, 160, 44, 14, button},
        {ControlKind::Button, IDC_SAVE, "保存", 0, 0, 30, 12, button},
        {ControlKind::Button, IDC_LOAD, "加载", 0, 0, 30, 12, button},
        {ControlKind::Button, IDOK, "确定", 0, 0, 50, 14, button},
        {ControlKind::Button, IDCANCEL, "取消", 0, 0, 50, 14, button},
    };
    return t;
}

CStockDlg::CStockDlg(Window* parent) : Dialog(StockDlgTemplate(), parent) {
    BindControl(IDC_AVAILABLE, m_wndAvailable);
    BindControl(IDC_CHOSEN, m_wndChosen);
    BindControl(IDOK, m_OK);
    BindControl(IDCANCEL, m_Cancel);
    BindControl(IDC_SAVE, m_Save);
    BindControl(IDC_LOAD, m_Load);
    BindControl(IDC_ADD, m_Add);
    BindControl(IDC_REMOVE, m_Remove);
    BindControl(IDC_ADD_ALL, m_AddAll);
    BindControl(IDC_REMOVE_ALL, m_RemoveAll);
    BindControl(IDC_UP, m_Up);
    BindControl(IDC_DOWN, m_Down);
}

bool CStockDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    for (const std::string& title : m_listTitle) m_wndChosen.AddString(title);
    // NOTE: the available titles are offered even when nothing is chosen yet,
    // so an empty set can be built here rather than only loaded.
    FillAvailableTitles();
    struct Skin {
        CBitmapButton& button;
        uint32_t up;
        uint32_t down;
    };
    const Skin skins[] = {{m_OK, 565, 566},     {m_Cancel, 562, 563}, {m_Save, 639, 640},    {m_Load, 637, 638},
                          {m_Add, 629, 630},    {m_Remove, 631, 632}, {m_AddAll, 627, 628}, {m_RemoveAll, 625, 626},
                          {m_Up, 633, 634},     {m_Down, 635, 636}};
    for (const Skin& skin : skins) skin.button.LoadBitmaps(skin.up, skin.down, skin.down);
    const Rect client = ClientRect();
    // Save, Load, OK and Cancel sit at 0,0 in the template and get their place here. Both pairs
    // leave a gap of 6 (OK ends at right-101, Cancel starts at right-95) and end 6 above the
    // bottom edge, as 30-24 and 26-20 show.
    m_OK.Move(Rect::FromSize(client.right - 186, client.bottom - 30, 85, 24));
    m_Cancel.Move(Rect::FromSize(client.right - 95, client.bottom - 30, 85, 24));
    m_Save.Move(Rect::FromSize(client.left + 10, client.bottom - 26, 46, 20));
    m_Load.Move(Rect::FromSize(client.left + 62, client.bottom - 26, 46, 20));
    // This set takes no reordering; Move is reached only through these two buttons.
    if (m_nTitleType == TITLE_SET_QUOTE_BOARD) {
        m_Up.Enable(false);
        m_Down.Enable(false);
    }
    return true;
}

// Offers the titles of the type's table, in table order, that are not chosen yet. The chosen list
// must be filled first, because it is what the table is filtered against.
void CStockDlg::FillAvailableTitles() {
    m_wndAvailable.ResetContent();
    for (const std::string& title : TitleSetTable(m_nTitleType))
        if (!ListHolds(m_wndChosen, title)) m_wndAvailable.AddString(title);
}

bool CStockDlg::OnCommand(uint32_t id, uint32_t notifyCode) {
    if (id == IDC_AVAILABLE || id == IDC_CHOSEN) {
        // A double click moves the title to the other list; other list notifications are taken
        // without effect.
        if (notifyCode == LBN_DBLCLK) id == IDC_AVAILABLE ? OnAdd() : OnRemove();
        return true;
    }
    if (notifyCode != BN_CLICKED) return Dialog::OnCommand(id, notifyCode);
    struct Handler {
        uint32_t id;
        void (CStockDlg::*run)();
    };
    static constexpr Handler kHandlers[] = {
        {IDC_ADD, &CStockDlg::OnAdd},         {IDC_REMOVE, &CStockDlg::OnRemove},
        {IDC_ADD_ALL, &CStockDlg::OnAddAll},  {IDC_REMOVE_ALL, &CStockDlg::OnRemoveAll},
        {IDC_UP, &CStockDlg::OnMoveUp},       {IDC_DOWN, &CStockDlg::OnMoveDown},
        {IDC_SAVE, &CStockDlg::OnSaveTitles}, {IDC_LOAD, &CStockDlg::OnLoadTitles},
    };
    for (const Handler& handler : kHandlers)
        if (handler.id == id) {
            (this->*handler.run)();
            return true;
        }
    // OK and Cancel are not in the table, so their clicks go on to the base dialog.
    return Dialog::OnCommand(id, notifyCode);
}

void CStockDlg::OnAdd() {
    const int selected = m_wndAvailable.GetCurSel();
    if (selected < 0) return;
    // The text is copied before the delete, after which the same index would name the next row.
    const std::string title = m_wndAvailable.GetText(selected);
    m_wndAvailable.DeleteString(selected);
    if (!Holds(m_listTitle, title)) m_listTitle.push_back(title);
    if (!ListHolds(m_wndChosen, title)) m_wndChosen.AddString(title);
}

void CStockDlg::OnRemove() {
    const int selected = m_wndChosen.GetCurSel();
    if (selected < 0) return;
    const std::string title = m_wndChosen.GetText(selected);
    m_wndChosen.DeleteString(selected);
    // Erased by position, not by text: with A, B, C chosen and row 1 selected, B leaves both the
    // list and the vector.
    if (selected < std::ssize(m_listTitle)) m_listTitle.erase(m_listTitle.begin() + selected);
    // The title goes to the end of the available list, not back to its table position, and it is
    // added even if the table lacks it.
    if (!ListHolds(m_wndAvailable, title)) m_wndAvailable.AddString(title);
}

void CStockDlg::OnAddAll() {
    while (m_wndAvailable.GetCount() > 0) {
        // Row 0 is taken each time because the rows below move up after the delete; this keeps the
        // available order. No duplicate check is made here, so the two lists must have no title in
        // common.
        const std::string title = m_wndAvailable.GetText(0);
        m_wndAvailable.DeleteString(0);
        m_wndChosen.AddString(title);
        m_listTitle.push_back(title);
    }
}

void CStockDlg::OnRemoveAll() {
    // The rows must be copied over before the chosen list is reset.
    for (int i = 0; i < m_wndChosen.GetCount(); ++i) m_wndAvailable.AddString(m_wndChosen.GetText(i));
    m_wndChosen.ResetContent();
    m_listTitle.clear();
}

void CStockDlg::OnMoveUp() { Move(-1); }
void CStockDlg::OnMoveDown() { Move(1); }

// Moves the selected title by one row, with step -1 for up and 1 for down; a step past either end
// does nothing.
void CStockDlg::Move(int step) {
    const int selected = m_wndChosen.GetCurSel();
    if (selected < 0) {
        PromptMessage("请选择一项", "警告");
        return;
    }
    const int target = selected + step;
    if (target < 0 || target >= m_wndChosen.GetCount()) return;
    const std::string title = m_wndChosen.GetText(selected);
    m_wndChosen.DeleteString(selected);
    // The target is the final index in both directions. With A, B, C and row 1 moved down, the
    // target is 2: deleting B leaves A, C and inserting at 2 gives A, C, B.
    m_wndChosen.InsertString(target, title);
    // The moved title is selected again so that the next click moves the same one.
    m_wndChosen.SetCurSel(target);
    // The count includes the reinserted row. With three titles, moving row 1 up gives target 0, so
    // Up is disabled and Down enabled.
    const bool first = target == 0;
    const bool last = target == m_wndChosen.GetCount() - 1;
    if (step < 0) {
        if (first) m_Up.Enable(false);
        if (!last) m_Down.Enable(true);
    } else {
        if (last) m_Down.Enable(false);
        if (!first) m_Up.Enable(true);
    }
    TakeChosenOrder();
}

// Rebuilds the vector from the rows, which restores the match by position after a move.
void CStockDlg::TakeChosenOrder() {
    m_listTitle.clear();
    for (int i = 0; i < m_wndChosen.GetCount(); ++i) m_listTitle.push_back(m_wndChosen.GetText(i));
}

void CStockDlg::OnOK() {
    // An empty set is refused and the base OnOK is not called.
    if (m_listTitle.empty()) {
        PromptMessage("抬头不能为空！");
        return;
    }
    Dialog::OnOK();
}

void CStockDlg::OnSaveTitles() {
    const std::optional<std::string> path = AskFileName(TitleFileRequest(true));
    if (!path || path->empty()) return;
    // NOTE: written whole by temporary file and rename: a failed write keeps the old file.
    platform::WriteWholeFile(*path, EncodeTitleFile(m_nTitleType, m_listTitle));
}

void CStockDlg::OnLoadTitles() {
    const std::optional<std::string> path = AskFileName(TitleFileRequest(false));
    if (!path || path->empty()) return;
    const std::optional<std::string> bytes = platform::ReadWholeFile(*path);
    if (!bytes) return;
    // Decoded and checked before anything is changed, so an unreadable or rejected file leaves the
    // current choice as it was.
    const TitleFileContent content = DecodeTitleFile(*bytes, m_nTitleType);
    if (content.error != TitleFileError::None) {
        PromptMessage(TitleFileMessage(content.error));
        return;
    }
    m_listTitle = content.titles;
    m_wndChosen.ResetContent();
    for (const std::string& title : m_listTitle) m_wndChosen.AddString(title);
    // Must come after the chosen list is refilled, or the loaded titles would be offered a second
    // time.
    FillAvailableTitles();
}

// The background is painted in OnPaint instead.
bool CStockDlg::OnEraseBackground(DeviceContext&) { return false; }

void CStockDlg::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    // The header covers the full client width and the top 63 rows.
    PaintListDialogBackground(dc, client, "colorful_bg(for7-21-33).bmp",
                              Rect{client.left, client.top, client.right, client.top + kHeaderHeight});
}
