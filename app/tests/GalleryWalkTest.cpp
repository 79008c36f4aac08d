// The gallery: the running terminal walked as a person walks it. Every
// window the menus, the bars, the keys, the shipped pages and the pane menus
// open is photographed into one folder with an index page naming the control
// that opened it, and closed again (Escape, or its close control). While it
// walks, four looks fail it: a picture a window asked for that the install
// folder does not hold, a text that does not fit where it is drawn, a text
// in the toolkit's own English, a window that opens over one of the frame's
// own buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <typeinfo>
#include <utility>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GuestTerminalFixture.h"
#include "PageMenuPick.h"
#include "ShippedPageOpener.h"
#include "TradePanelFixture.h"
#include "app/CaptionButtons.h"
#include "app/FrameCaption.h"
#include "app/FrameToolBars.h"
#include "app/MainAccelerators.h"
#include "app/NewDlgBar.h"
#include "app/OpenPage.h"
#include "app/SkinToolBar.h"
#include "common/controls/ColorButton.h"
#include "market/NewsTitleStore.h"
#include "news/NewsView.h"
#include "pages/ChildFrame.h"
#include "pages/Tree.h"
#include "plugin/ui/UIWindowMainNames.h"
#include "platform/LookFaults.h"
#include "platform/Text.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ForeignWindowProbe.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/LookProbe.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/StandardDialogs.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowRegistry.h"
#include "testing/HistoryServerPeer.h"
#include "testing/NewsFilePeer.h"
#include "testing/demo/DemoNews.h"

namespace {

using namespace platform::ui;
using platform::LookFault;
using platform::LookFaultKind;

std::filesystem::path GalleryFolder() {
    if (const char* folder = std::getenv("DEVA_GALLERY_DIR")) return folder;
    return DEVA_GALLERY_DIR;
}

// Faults the walk still finds and nobody has mended yet; each row names its
// window (a part of its caption or of the control that opened it; empty:
// any) and the text (a part of it; empty: any of that kind). Drop a row when
// its fault is mended: the walk says which rows no window shows any more.
struct KnownFault {
    const char* window;
    LookFaultKind kind;
    const char* text;
    const char* why;
    bool labelAlone = false;  // the text is a number or a date alone (an axis's label)
};
// NOTE: a vector, so that the list may stand empty, as it does now.
const std::vector<KnownFault> kKnownFaults = {};

// Pictures the start asks for that no person sees: the dialog bar's hidden
// buttons (its template's picture buttons, bound and never shown).
struct UnseenPictures {
    int first, last;
};
const UnseenPictures kUnseenPictures[] = {{1185, 1209}, {5185, 5209}, {1125, 1127}};

bool IsUnseenPicture(const LookFault& fault) {
    int number = 0;
    if (fault.kind != LookFaultKind::PictureNotLoaded || std::sscanf(fault.text.c_str(), "RES\\%d.bmp", &number) != 1)
        return false;
    for (const UnseenPictures& range : kUnseenPictures)
        if (number >= range.first && number <= range.last) return true;
    return false;
}

// Menu items the walk does not pick, each with why.
struct SkippedItem {
    const char* text;
    const char* reason;
};
const SkippedItem kSkippedItems[] = {
    {"退出(&X)", "ends the program, and the walk with it"},
    {"连接/断开", "cuts the feed the windows after it show"},
    {"开机自动运行", "writes the machine's autostart entry"},
};

// Items that switch a part of the frame on or off: picked a second time
// after the picture, so that the walk goes on in the frame it started in.
const char* const kToggleItems[] = {"系统工具栏", "功能栏",   "分析栏",   "时间周期栏", "状态栏",   "边  栏",
                                    "菜单栏",     "标题栏",   "绘图工具栏", "自动换页",   "锁定页面", "自动翻屏",
                                    "按屏幕颜色打印", "自动连接", "自动登录",   "报警窗口", "Logo显示"};

// NOTE: the program's texts and this file's literals are GBK; only the
// index page and the failure's message are UTF-8.
std::string Utf8(std::string_view gbk) { return platform::GbkToUtf8(gbk); }

bool Listed(const char* const* first, const char* const* last, const std::string& text) {
    for (; first != last; ++first)
        if (text == *first) return true;
    return false;
}

const SkippedItem* SkipReason(const std::string& text) {
    for (const SkippedItem& item : kSkippedItems)
        if (text == item.text) return &item;
    return nullptr;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// One picture of the gallery.
struct Shot {
    std::string control;  // how the window was opened
    std::string window;   // its caption, or what it is
    std::string file;
    std::vector<LookFault> faults;
};

bool IsKnown(const Shot& shot, const LookFault& fault, std::set<const KnownFault*>& seen) {
    if (IsUnseenPicture(fault)) return true;
    for (const KnownFault& known : kKnownFaults) {
        const bool window = shot.window.find(known.window) != std::string::npos ||
                            shot.control.find(known.window) != std::string::npos;
        const bool label = !known.labelAlone ||
                           (fault.detail.rfind("drawn over", 0) == 0 &&
                            fault.text.find_first_not_of(" 0123456789.:-/") == std::string::npos);
        if (window && label && known.kind == fault.kind && fault.text.find(known.text) != std::string::npos) {
            seen.insert(&known);
            return true;
        }
    }
    return false;
}

// The index page of a gallery's folder: its pictures by the control that
// opened them, their faults, the steps not taken and a link to another page.
void WriteGalleryIndex(const std::filesystem::path& folder, const std::string& title, const std::vector<Shot>& shots,
                       const std::vector<std::string>& notPicked, const std::string& link) {
    std::ofstream index(folder / "index.html");
    index << "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>deva gallery</title>"
             "<style>body{font-family:sans-serif}figure{display:inline-block;margin:8px;vertical-align:top}"
             "img{max-width:480px;border:1px solid #888}.fault{color:#b00}</style></head><body>\n"
             "<h1>" << Escaped(title) << "</h1>\n";
    if (!link.empty()) index << "<p><a href=\"" << link << "\">" << link << "</a></p>\n";
    for (const Shot& shot : shots) {
        index << "<figure><a href=\"" << shot.file << "\"><img src=\"" << shot.file << "\"></a><figcaption><b>"
              << Escaped(Utf8(shot.control)) << "</b><br>" << Escaped(Utf8(shot.window));
        for (const LookFault& fault : shot.faults)
            index << "<br><span class=\"fault\">" << platform::LookFaultKindName(fault.kind) << ": "
                  << Escaped(Utf8(fault.text)) << " (" << Escaped(Utf8(fault.detail)) << ")</span>";
        index << "</figcaption></figure>\n";
    }
    index << "<h2>Not picked</h2><ul>\n";
    for (const std::string& step : notPicked) index << "<li>" << Escaped(Utf8(step)) << "</li>\n";
    index << "</ul></body></html>\n";
}

// Every fault not in the known list, by window.
std::string UnknownFaults(const std::vector<Shot>& shots, std::set<const KnownFault*>& seen) {
    std::ostringstream out;
    for (const Shot& shot : shots)
        for (const LookFault& fault : shot.faults)
            if (!IsKnown(shot, fault, seen))
                out << "\n  " << shot.file << " [" << Utf8(shot.control) << "] " << Utf8(shot.window) << ": "
                    << platform::LookFaultKindName(fault.kind) << ": \"" << Utf8(fault.text) << "\" ("
                    << Utf8(fault.detail) << ")";
    return out.str();
}

}  // namespace

class GalleryWalk : public GuestTerminalTest {
protected:
    void SetUp() override {
        GuestTerminalTest::SetUp();
        // The start page's stock has a history, so that its charts show bars
        // (and the bar editor has a bar to edit).
        const platform::LocalTime now = platform::NowLocal();
        char today[16];
        std::snprintf(today, sizeof today, "%04d%02d%02d000000", now.year, now.month, now.day);
        history.SetBars("00700", SERIES_DAY, CHistoryServerPeer::GenerateBars(SERIES_DAY, today, 200, 38000, 1));
        // The demo's news: the titles on the history server, their articles on the news server.
        std::filesystem::copy_file(ShippedInstallFolder() / "HTML.txt", install.Path() / "HTML.txt");
        g_bNewsLoaded = false;
        g_bStoreLoaded = false;
        ASSERT_TRUE(news.Start());
        std::vector<NEWS_TITLE> titles;
        for (const DemoNewsItem& item : DemoHistoryNews(DemoClock{std::string(today, 8), now.hour * 60 + now.minute, now.second})) {
            ServeDemoArticle(news, item);
            titles.push_back(DemoNewsRecord(item));
        }
        history.SetNewsTitles(titles);
        ASSERT_TRUE(history.Start());
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "HistoryList", history.Entry());
        platform::ProfileWriteString("server.ini", "HISTORY SERVER", "NewsList", news.Entry());
        std::filesystem::create_directories(GalleryFolder());
        for (const auto& entry : std::filesystem::directory_iterator(GalleryFolder()))
            if (entry.is_regular_file()) std::filesystem::remove(entry.path());  // plugin/ is the plug-in walk's
    }
    void TearDown() override {
        g_bNewsLoaded = false;
        SetStandardDialogLookForTests(nullptr);
        SetShellOpenForTests(nullptr);
        SetShellOpenAddressForTests(nullptr);
        platform::SetTextFitRecording(false);
        GuestTerminalTest::TearDown();
    }

    // Starts the terminal, with every modal window and standard dialog
    // photographed as it shows and then cancelled.
    void StartWalk() {
        StartApp();
        if (HasFatalFailure()) return;
        frame->Show(ShowCommand::Show);
        platform::SetTextFitRecording(true);
        SetShellOpenForTests([this](const std::filesystem::path& file) {
            opened.push_back(file.string());
            return true;
        });
        SetShellOpenAddressForTests([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        SetModalAnswerForTests([this](Window& window) {
            if (auto* open = dynamic_cast<COpenPage*>(&window); open && !pageToOpen.empty())
                return SelectPage(*open, std::exchange(pageToOpen, std::string()));
            if (!shotModals.insert(window.Handle().id).second) return IDCANCEL;
            Shoot(window, control);
            if (auto act = std::exchange(insideDialog, nullptr)) act(window);
            return IDCANCEL;
        });
        SetStandardDialogLookForTests([this](const ShownStandardDialog& dialog) {
            platform::ClearLookFaults();
            Keep(control, dialog.title, dialog.picture, dialog.faults);
        });
        ProcessPendingEvents();
        Shoot(*frame, "启动 (游客登录)");
    }

    // The open-page dialog's row of the page, picked; cancelled when it has none.
    static int SelectPage(COpenPage& open, const std::string& name) {
        if (SelectListedPage(open, PageGroupRow::Shipped, name)) return IDOK;
        ADD_FAILURE() << "the open-page dialog lists no page " << name;
        return IDCANCEL;
    }
    // Ctrl+O, 默认页面, the page's row: the page shows afresh as it shipped.
    void OpenPage(const std::string& name) {
        pageToOpen = name;
        PressKeyWithControl(*frame, 'O');
        ProcessPendingEvents();
        pageToOpen.clear();
    }
    // The page opened afresh even where it shows now (a pick may have turned
    // one of its panes into another view).
    void FreshPage(const std::string& name) {
        OpenPage(name == "CHARTS" ? "MAIN" : "CHARTS");
        OpenPage(name);
    }
    static std::vector<std::string> ShippedPages() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(ShippedInstallFolder() / "TPT" / "DEFAULT"))
            if (entry.path().extension() == ".TPT") names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The views of the shown page's panes, in the tree's order, each with
    // its kind: its class and the pane's view type.
    std::vector<std::pair<Window*, std::string>> PaneViews() const {
        std::vector<std::pair<Window*, std::string>> views;
        if (!frame->PageBook().ShownRoot() || !frame->PageBook().ShownFrame()) return views;
        ForEachNode(frame->PageBook().ShownRoot(), [&](CTree& node) {
            if (!node.IsLeaf()) return;
            if (Window* view = frame->PageBook().ShownFrame()->ViewOf(&node); view && view->IsVisible())
                views.emplace_back(view, std::string(typeid(*view).name()) + "/" + std::to_string(node.m_nPageViewType));
        });
        return views;
    }

    // The shown windows of their own: top-level ones and the pop-ups the
    // frame owns (modeless dialogs, the title box).
    std::vector<Window*> ShownTopLevels() const {
        std::vector<Window*> windows;
        for (Window* window : WindowRegistry::Instance().Windows())
            if (window != frame && window->Exists() && window->IsVisible() &&
                (window->TopLevel() == window || (window->Style() & WS_POPUP)))
                windows.push_back(window);
        return windows;
    }
    // The frame as a person sees it: the pop-ups over it drawn in where they stand.
    Bitmap FrameWithPopups() const {
        Bitmap picture = RenderWindow(*frame);
        const Rect frameRect = frame->WindowRect();
        DeviceContext dc(picture);
        for (Window* popup : ShownTopLevels()) {
            const Rect place = popup->WindowRect();
            if (place.Intersect(frameRect).IsEmpty()) continue;
            const Bitmap shown = RenderWindow(*popup);
            dc.BitBlt(place.left - frameRect.left, place.top - frameRect.top, shown.Width(), shown.Height(), shown, 0, 0, SRCCOPY);
        }
        return picture;
    }

    void Keep(const std::string& from, const std::string& window, const Bitmap& picture, std::vector<LookFault> faults) {
        char name[32];
        std::snprintf(name, sizeof name, "%03zu.png", shots.size() + 1);
        EXPECT_TRUE(SavePng(picture, (GalleryFolder() / name).string())) << name;
        shots.push_back({from, window, name, std::move(faults)});
        shotInStep = true;
    }

    // The faults noted since the last picture are the window's: a dialog
    // draws some as it opens (its buttons' captions on their faces).
    void Shoot(Window& window, const std::string& from) {
        const Bitmap picture = &window == frame ? FrameWithPopups() : RenderWindow(window);
        std::vector<LookFault> faults = platform::LookFaults();
        platform::ClearLookFaults();
        for (LookFault& fault : ProbeLook(window)) faults.push_back(std::move(fault));
        std::string caption = window.Text();
        if (caption.empty()) caption = typeid(window).name();
        if (&window != frame) NoteCoveredButtons(window.WindowRect(), caption, faults);
        Keep(from, caption, picture, std::move(faults));
    }
    // The frame's own buttons (the caption's 登录, 注册, 用户中心) that a
    // window standing at `place` on the screen covers.
    void NoteCoveredButtons(const Rect& place, const std::string& window, std::vector<LookFault>& faults) const {
        const CCaptionButtons& buttons = frame->Caption().CaptionButtons();
        if (!buttons.IsVisible()) return;
        static constexpr std::pair<uint32_t, const char*> kButtons[] = {
            {CCaptionButtons::ID_LOGIN, "登录"}, {CCaptionButtons::ID_REGISTER, "注册"}, {CCaptionButtons::ID_USER_CENTRE, "用户中心"}};
        for (const auto& [id, name] : kButtons) {
            const Rect button = buttons.ButtonRect(id);
            if (button.IsEmpty()) continue;
            const Point topLeft = buttons.ClientToScreen({button.left, button.top});
            const Rect onScreen{topLeft.x, topLeft.y, topLeft.x + button.Width(), topLeft.y + button.Height()};
            if (!place.Intersect(onScreen).IsEmpty())
                faults.push_back({LookFaultKind::CoversFrameButton, name, "covered by " + window});
        }
    }

    // Closes the window as a person does: Escape, then its close control.
    void Close(Window& window) {
        const WindowHandle handle = window.Handle();
        TypeIntoWindow(window, "", VK_ESCAPE);
        ProcessPendingEvents();
        if (WindowRegistry::Instance().Find(handle) && window.IsVisible()) {
            window.SendMessage(WM_CLOSE);
            ProcessPendingEvents();
        }
    }

    // One control used: what it opens is photographed and closed; the frame
    // is photographed when nothing opened, as what changed is in it.
    void Step(const std::string& from, const std::function<void()>& use) {
        control = from;
        shotInStep = false;
        platform::ClearLookFaults();
        const std::vector<Window*> before = ShownTopLevels();
        use();
        ProcessPendingEvents();
        std::vector<Window*> opened;
        for (Window* window : ShownTopLevels())
            if (std::find(before.begin(), before.end(), window) == before.end()) opened.push_back(window);
        // A pop-up that is no dialog (the title box) is seen where it stands, over the frame.
        if (std::any_of(opened.begin(), opened.end(), [](Window* w) { return !dynamic_cast<Dialog*>(w); }))
            Shoot(*frame, from);
        for (Window* window : opened) {
            Shoot(*window, from);
            Close(*window);
        }
        if (!shotInStep) Shoot(*frame, from);
    }

    // A news title's article window: 资讯 → 新闻资讯, then a double-click on the first title.
    void WalkNews() {
        ProcessEventsUntil([] { return HistoryTitleStore().TitleCount() > 0; }, 10000);
        ChooseMenuBarItem(frame->MenuBarWindow(), "资讯", "新闻资讯");
        ProcessPendingEvents();
        CTree* active = SearchActive(frame->PageBook().ShownRoot());
        auto* view = active ? dynamic_cast<CNewsView*>(frame->PageBook().ShownFrame()->ViewOf(active)) : nullptr;
        if (!view || view->Titles().empty()) {
            ADD_FAILURE() << "the news view lists no title, so the article window is not walked";
            return;
        }
        Step("资讯 → 新闻资讯 → 双击第一条标题", [&] {
            const int y = view->ListTop() + view->RowHeight() / 2;
            view->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(40, y));
            view->SendMessage(WM_LBUTTONDBLCLK, 0, MakeLParam(40, y));
            // A person reads it once it has come.
            ProcessEventsUntil([] { return !WebPageWindows().empty() && !WebPageWindows().back()->PageText().empty(); }, 5000);
        });
    }

    // Every item of the menu bar, by its popup's and its own text.
    void WalkMenuBar() {
        const Menu& bar = frame->MenuBarWindow().GetMenu();
        std::vector<std::pair<std::string, std::string>> items;
        for (int i = 0; i < bar.ItemCount(); ++i) {
            const Menu* popup = bar.SubMenu(i);
            if (!popup) continue;
            CollectItems(bar.ItemText(i), *popup, items);
        }
        for (const auto& [popup, item] : items) {
            const std::string text = ShownMenuText(item);
            const std::string from = "菜单 " + popup + " → " + text;
            if (const SkippedItem* skipped = SkipReason(text)) {
                skippedSteps.push_back(from + ": " + skipped->reason);
                continue;
            }
            bool picked = false;
            Step(from, [&] { picked = ChooseMenuBarItem(frame->MenuBarWindow(), popup, item); });
            if (!picked) {
                shots.pop_back();
                skippedSteps.push_back(from + ": grey");
                greyItems.insert(popup + "\n" + item);
                continue;
            }
            if (Listed(std::begin(kToggleItems), std::end(kToggleItems), text)) {
                ChooseMenuBarItem(frame->MenuBarWindow(), popup, item);
                ProcessPendingEvents();
                for (Window* window : ShownTopLevels()) Close(*window);
            }
        }
    }
    static void CollectItems(const std::string& popupText, const Menu& popup,
                             std::vector<std::pair<std::string, std::string>>& items) {
        for (int j = 0; j < popup.ItemCount(); ++j) {
            if (popup.IsSeparator(j)) continue;
            if (const Menu* inner = popup.SubMenu(j))
                CollectItems(popupText, *inner, items);
            else
                items.emplace_back(popupText, popup.ItemText(j));
        }
    }

    // Every button of the frame's tool bars and of its dialog bar.
    void WalkBars() {
        const std::pair<const char*, CSkinToolBar*> bars[] = {
            {"系统工具栏", &frame->ToolBars().SystemBar()},     {"功能栏", &frame->ToolBars().FunctionBar()},
            {"分析栏", &frame->ToolBars().AnalysisBar()},       {"时间周期栏", &frame->ToolBars().TimeCycleBar()},
            {"绘图工具栏", &frame->ToolBars().DrawBar()}};
        for (const auto& [name, bar] : bars)
            for (uint32_t id : bar->Buttons()) {
                if (id == 0 || !bar->IsVisible() || bar->ButtonRect(id).IsEmpty() || !bar->IsButtonEnabled(id)) continue;
                OpenPage("MAIN");
                Step(std::string(name) + " 按钮 " + CommandName(id), [&] { bar->PressButton(id); });
            }
        for (uint32_t id : frame->ButtonBar().ButtonIds()) {
            Window* button = frame->ButtonBar().ButtonOf(id);
            if (!button || !button->IsVisible()) continue;
            OpenPage("MAIN");
            Step("按钮栏 " + (button->Text().empty() ? CommandName(id) : button->Text()), [&] {
                button->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(4, 4));
                button->SendMessage(WM_LBUTTONUP, 0, MakeLParam(4, 4));
            });
        }
    }
    // The menu bar's texts of the item that sends the command, or its number.
    std::string CommandName(uint32_t id) const {
        std::string name;
        for (const std::string& text : MenuPathOf(frame->MenuBarWindow().GetMenu(), id))
            name += (name.empty() ? "" : " → ") + text;
        return name.empty() ? "(" + std::to_string(id) + ")" : name;
    }

    // Every key of the frame's accelerators, pressed on the start page.
    void WalkKeys() {
        for (const MainAccelerator& key : MainAccelerators()) {
            if (key.alt || SkipsCommand(key.command)) continue;
            std::string name = key.control ? "Ctrl+" : "";
            if (key.key >= VK_F1 && key.key <= VK_F1 + 11)
                name += "F" + std::to_string(key.key - VK_F1 + 1);
            else if (key.character || (key.key >= '0' && key.key <= 'Z'))
                name += static_cast<char>(key.key);
            else
                name += "键 " + std::to_string(key.key);
            OpenPage("MAIN");
            Step("键 " + name + " (" + CommandName(key.command) + ")", [&] {
                if (key.control)
                    PressKeyWithControl(*frame, key.key);
                else if (key.character)
                    TypeIntoWindow(*frame, std::string(1, static_cast<char>(key.key)));
                else
                    TypeIntoWindow(*frame, "", key.key);
            });
        }
    }
    // The menu bar as a person's keyboard reaches it: Alt alone, → to each
    // menu of the bar and ↓ to open it; the menu is seen over the frame.
    void WalkAltMenus() {
        const Menu& bar = frame->MenuBarWindow().GetMenu();
        for (int i = 0; i < bar.ItemCount(); ++i) {
            if (!bar.SubMenu(i)) continue;
            OpenPage("MAIN");
            const std::string from = "键 Alt" + std::string(i > 0 ? ", → x" + std::to_string(i) : "") + ", ↓ (菜单 " +
                                     bar.ItemText(i) + ")";
            control = from;
            platform::ClearLookFaults();
            PressAltAlone(*frame);
            for (int step = 0; step < i; ++step) PressKeyOnKeyboard(*frame, VK_RIGHT);
            PressKeyOnKeyboard(*frame, VK_DOWN);
            const std::vector<ShownMenu> menus = ShownMenus();
            if (menus.empty()) {
                ADD_FAILURE() << Utf8(from) << ": Alt and the arrow keys open no menu";
                PressKeyOnKeyboard(*frame, VK_ESCAPE);
                continue;
            }
            Bitmap picture = FrameWithPopups();
            std::vector<LookFault> faults = platform::LookFaults();
            platform::ClearLookFaults();
            const Rect frameRect = frame->WindowRect();
            {
                DeviceContext dc(picture);
                for (const ShownMenu& menu : menus) {
                    dc.BitBlt(menu.place.left - frameRect.left, menu.place.top - frameRect.top, menu.picture.Width(),
                              menu.picture.Height(), menu.picture, 0, 0, SRCCOPY);
                    NoteCoveredButtons(menu.place, "菜单 " + bar.ItemText(i), faults);
                }
            }
            Keep(from, "菜单 " + bar.ItemText(i), picture, std::move(faults));
            for (int closing = 0; closing < 2 && !ShownMenus().empty(); ++closing) PressKeyOnKeyboard(*frame, VK_ESCAPE);
            if (!ShownMenus().empty()) ADD_FAILURE() << Utf8(from) << ": Escape leaves the menu open";
            PressKeyOnKeyboard(*frame, VK_ESCAPE);
        }
    }
    // Each item a menu of the bar marks with a letter (关于本系统(&A)),
    // chosen by the keyboard: Alt, the arrows to its menu, then its letter.
    void WalkMenuLetters() {
        const Menu& bar = frame->MenuBarWindow().GetMenu();
        for (int i = 0; i < bar.ItemCount(); ++i) {
            const Menu* popup = bar.SubMenu(i);
            if (!popup) continue;
            for (int j = 0; j < popup->ItemCount(); ++j) {
                const std::string text = popup->ItemText(j);
                const size_t mark = text.find('&');
                if (popup->SubMenu(j) || popup->IsSeparator(j) || mark == std::string::npos || mark + 1 >= text.size() ||
                    !std::isalpha(static_cast<unsigned char>(text[mark + 1])))
                    continue;
                const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[mark + 1])));
                const std::string from = "键 Alt" + std::string(i > 0 ? ", → x" + std::to_string(i) : "") + ", ↓, " +
                                         letter + " (菜单 " + bar.ItemText(i) + " → " + ShownMenuText(text) + ")";
                if (const SkippedItem* skipped = SkipReason(text)) {
                    skippedSteps.push_back(from + ": " + skipped->reason);
                    continue;
                }
                if (greyItems.count(bar.ItemText(i) + "\n" + text)) {
                    skippedSteps.push_back(from + ": grey");
                    continue;
                }
                OpenPage("MAIN");
                Step(from, [&] {
                    PressAltAlone(*frame);
                    for (int step = 0; step < i; ++step) PressKeyOnKeyboard(*frame, VK_RIGHT);
                    PressKeyOnKeyboard(*frame, VK_DOWN);
                    PressKeyOnKeyboard(*frame, static_cast<uint32_t>(letter), static_cast<char>(std::tolower(letter)));
                });
                if (!ShownMenus().empty()) {
                    ADD_FAILURE() << Utf8(from) << ": the letter leaves its menu open";
                    for (int closing = 0; closing < 2; ++closing) PressKeyOnKeyboard(*frame, VK_ESCAPE);
                }
            }
        }
    }
    // The accelerators held with Alt, typed as a keyboard gives them.
    void WalkAltKeys() {
        for (const MainAccelerator& key : MainAccelerators()) {
            if (!key.alt || SkipsCommand(key.command)) continue;
            const char character = key.character ? static_cast<char>(key.key) : 0;
            const std::string name = "Alt+" + (character ? std::string(1, character) : std::to_string(key.key));
            OpenPage("MAIN");
            Step("键 " + name + " (" + CommandName(key.command) + ")", [&] {
                const uint32_t virtualKey = character == '+' ? VK_OEM_PLUS : character == '-' ? VK_OEM_MINUS : key.key;
                PressKeyWithAlt(*frame, virtualKey, character);
            });
        }
    }
    bool SkipsCommand(uint32_t id) const {
        const std::vector<std::string> path = MenuPathOf(frame->MenuBarWindow().GetMenu(), id);
        return !path.empty() && SkipReason(path.back());
    }

    // Every shipped page, and the menu of every kind of pane view in them,
    // each item picked on the page opened afresh.
    void WalkPagesAndPaneMenus() {
        // The items each kind of pane view still has to show, picked on the
        // panes of that kind page after page: a pick that turns its pane into
        // another view leaves the rest to the next pane of the kind.
        std::map<std::string, std::deque<std::vector<std::string>>> pending;
        std::set<std::string> listed;
        for (const std::string& page : ShippedPages()) {
            Step("Ctrl+O 默认页面 " + page, [&] { OpenPage(page); });
            std::vector<std::string> kinds;
            for (const auto& [view, kind] : PaneViews()) kinds.push_back(kind);
            for (size_t pane = 0; pane < kinds.size(); ++pane) {
                const std::string& kind = kinds[pane];
                if (listed.insert(kind).second) {
                    FreshPage(page);
                    const auto views = PaneViews();
                    if (pane < views.size())
                        for (std::vector<std::string>& path : MenuPaths(*views[pane].first))
                            if (!SkipReason(path.back())) pending[kind].push_back(std::move(path));
                }
                while (!pending[kind].empty()) {
                    FreshPage(page);
                    const auto fresh = PaneViews();
                    if (pane >= fresh.size() || fresh[pane].second != kind) break;
                    const std::vector<std::string> path = pending[kind].front();
                    pending[kind].pop_front();
                    PickOnPane(page, pane, *fresh[pane].first, path);
                }
            }
        }
        for (const auto& [kind, paths] : pending)
            for (const std::vector<std::string>& path : paths)
                skippedSteps.push_back(kind + " 右键 → " + path.back() + ": no pane of its kind was left to pick it on");
    }
    void PickOnPane(const std::string& page, size_t pane, Window& view, const std::vector<std::string>& path) {
        std::string name = "页面 " + page + " 窗格 " + std::to_string(pane + 1) + " 右键";
        for (const std::string& text : path) name += " → " + text;
        // The parameter sheet's colour buttons open the colour dialog.
        if (path.back() == "指标参数") insideDialog = [this](Window& sheet) { ClickFirstColourButton(sheet); };
        // The bar editor edits a bar of the chart's history: a person waits for the bars.
        if (auto* graph = dynamic_cast<CDrawGraphView*>(&view); graph && path.back() == "修改数据")
            ProcessEventsUntil([graph] { return graph->SeriesLength() > 1; }, 3000);
        bool picked = false;
        Step(name, [&] {
            picked = RightClickPicking(view, [&](const Menu& menu, Window& owner) -> uint32_t {
                const uint32_t id = ItemByTexts(menu, path);
                return id && Enabled(menu, owner, id) ? id : 0;
            });
        });
        insideDialog = nullptr;
        if (!picked) {
            shots.pop_back();
            skippedSteps.push_back(name + ": grey");
        }
    }
    // The window a person's right click at a third of the view's width and
    // height lands on: the view, or the child of it there (a chart page's chart).
    static std::pair<Window*, Point> UnderClick(Window& view) {
        const Point screen = view.ClientToScreen({view.ClientRect().Width() / 3, view.ClientRect().Height() / 3});
        Window* under = &view;
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (Window* child : under->Children())
                if (child->IsVisible() && child->WindowRect().Contains(screen)) {
                    under = child;
                    deeper = true;
                    break;
                }
        }
        return {under, under->ScreenToClient(screen)};
    }
    static bool RightClickPicking(Window& view, const std::function<uint32_t(const Menu&, Window&)>& answer) {
        const auto [under, at] = UnderClick(view);
        Window& owner = *under;
        // The mouse comes there first (a chart's cursor bar, which the bar editor edits).
        owner.SendMessage(WM_MOUSEMOVE, 0, MakeLParam(at.x, at.y));
        return RightClickPickingFromMenu(owner, [&](const Menu& menu) { return answer(menu, owner); }, at);
    }
    // Grey as the popup shows it: the window it pops up over is asked.
    static bool Enabled(const Menu& menu, Window& owner, uint32_t id) {
        CommandState state;
        state.id = id;
        state.enabled = menu.IsItemEnabled(id);
        owner.RouteCommandUpdate(state);
        return state.enabled;
    }
    // A person's click on the first colour button the window shows.
    void ClickFirstColourButton(Window& window) {
        const std::string opener = control;
        control += " → 颜色按钮";
        std::function<bool(Window&)> click = [&](Window& parent) {
            for (Window* child : parent.Children()) {
                if (dynamic_cast<CColorButton*>(child) && child->IsVisible()) {
                    // NOTE: pressed and released by its messages, as the bar helpers
                    // do: the window system's press does not reach a button of
                    // a sheet's page on the offscreen platform.
                    child->SendMessage(WM_LBUTTONDOWN, 0, MakeLParam(4, 4));
                    child->SendMessage(WM_LBUTTONUP, 0, MakeLParam(4, 4));
                    return true;
                }
                if (child->IsVisible() && click(*child)) return true;
            }
            return false;
        };
        EXPECT_TRUE(click(window)) << "the parameter sheet shows a colour button";
        control = opener;
    }
    // The texts leading to each item of the menu a right click on the view shows.
    static std::vector<std::vector<std::string>> MenuPaths(Window& view) {
        std::vector<std::vector<std::string>> paths;
        RightClickPicking(view, [&](const Menu& menu, Window&) -> uint32_t {
            CollectPaths(menu, {}, paths);
            return 0;
        });
        // NOTE: a pane turned into another view (or split, or deleted) stays
        // so in its open page, which Ctrl+O only brings forward: the items
        // that turn it go last.
        static const char* const kTurning[] = {"视图类型", "网页浏览", "分时走势", "窗口操作", "横向拆分", "竖向拆分", "删除窗口"};
        std::stable_partition(paths.begin(), paths.end(), [](const std::vector<std::string>& path) {
            return !Listed(std::begin(kTurning), std::end(kTurning), path.front());
        });
        // The bar editor goes first, on the chart as it opened (its day bars
        // under the moving average, which the editor asks for).
        std::stable_partition(paths.begin(), paths.end(),
                              [](const std::vector<std::string>& path) { return path.back() == "修改数据"; });
        return paths;
    }
    static void CollectPaths(const Menu& menu, const std::vector<std::string>& above,
                             std::vector<std::vector<std::string>>& paths) {
        for (int i = 0; i < menu.ItemCount(); ++i) {
            if (menu.IsSeparator(i)) continue;
            std::vector<std::string> path = above;
            path.push_back(ShownMenuText(menu.ItemText(i)));
            if (const Menu* popup = menu.SubMenu(i))
                CollectPaths(*popup, path, paths);
            else
                paths.push_back(path);
        }
    }

    void WriteIndex() const {
        WriteGalleryIndex(GalleryFolder(), "deva: every window, by the control that opened it", shots, skippedSteps,
                          "plugin/index.html");
    }

    CHistoryServerPeer history;
    CNewsFilePeer news;
    std::string control;
    std::string pageToOpen;
    // What the walk does inside the next modal window after its picture.
    std::function<void(Window&)> insideDialog;
    bool shotInStep = false;
    std::set<uint32_t> shotModals;
    std::set<std::string> greyItems;  // "popup\nitem" of the menu bar's grey items
    std::vector<Shot> shots;
    std::vector<std::string> skippedSteps;
    std::vector<std::string> opened;
};

TEST_F(GalleryWalk, EveryWindowIsPhotographedWithItsPicturesItsTextsInPlaceAndInChinese) {
    StartWalk();
    ASSERT_FALSE(HasFatalFailure());
    WalkMenuBar();
    OpenPage("MAIN");
    WalkBars();
    WalkKeys();
    WalkAltMenus();
    WalkMenuLetters();
    WalkAltKeys();
    WalkNews();
    WalkPagesAndPaneMenus();
    WriteIndex();
    std::set<const KnownFault*> seen;
    if (const std::string unknown = UnknownFaults(shots, seen); !unknown.empty())
        ADD_FAILURE() << "faults a person sees (" << (GalleryFolder() / "index.html").string() << "):" << unknown;
    for (const KnownFault& known : kKnownFaults)
        if (!seen.count(&known))
            std::printf("known fault no window shows any more, drop its row: %s %s\n", Utf8(known.window).c_str(),
                        Utf8(known.text).c_str());
    EXPECT_GT(shots.size(), 50u);
}

// The trading-panel plug-in's windows, walked as a trader walks them: the
// bar's button opens the panel, its pages and lists are picked, the rows'
// menus open the order popups, and its close asks. Each window the plug-in
// shows is photographed into plugin/ of the gallery, with the same checks.
class GalleryWalkPlugin : public TradePanelTest {
protected:
    static std::filesystem::path Folder() { return GalleryFolder() / "plugin"; }
    void SetUp() override {
        TradePanelTest::SetUp();
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
        std::filesystem::create_directories(Folder());
        platform::SetTextFitRecording(true);
    }
    void TearDown() override {
        platform::SetTextFitRecording(false);
        TradePanelTest::TearDown();
    }
    // Each window the plug-in puts up over its panel (its popups, the
    // toolkit's message boxes) is photographed as it comes up; a popup is
    // then closed as by its title bar, a message box answered.
    void AnswerMessageBoxes() override {
        if (answering)
            for (ForeignWindowId window : VisibleForeignWindows())
                if (window != panel && window != Panel() && shownPopups.insert(window).second) {
                    const std::string title = ForeignWindowTitle(window);
                    Shoot(window, control, title.empty() ? std::string("弹出窗口") : title);
                    if (!IsForeignMessageBox(window)) CloseForeignWindow(window);
                }
        TradePanelTest::AnswerMessageBoxes();
    }
    void Shoot(ForeignWindowId window, const std::string& from, const std::string& what) {
        std::vector<LookFault> faults = platform::LookFaults();
        platform::ClearLookFaults();
        for (LookFault& fault : ProbeForeignLook(window)) faults.push_back(std::move(fault));
        char name[32];
        std::snprintf(name, sizeof name, "%03zu.png", shots.size() + 1);
        EXPECT_TRUE(SavePng(RenderForeignWindow(window), (Folder() / name).string())) << name;
        shots.push_back({from, what.empty() ? std::string("交易面板") : what, name, std::move(faults)});
    }
    // A step on the panel, and the panel's picture after it.
    void Step(const std::string& from, const std::function<bool()>& act) {
        control = from;
        if (!act()) {
            notTaken.push_back(from);
            return;
        }
        ProcessEventsUntil([] { return false; }, 300);
        Shoot(Panel(), from, {});
    }
    // The row's menu item chosen on the list's first row: its popup is photographed and closed.
    void PickRowMenu(const std::string& from, const char* list, const char* item) {
        control = from;
        WhenTrue([item] { return ChooseForeignMenuItem(item); }, [] {});
        if (!RightClickForeignRow(Panel(), list, 0)) notTaken.push_back(from);
        ProcessEventsUntil([] { return false; }, 300);
    }

    std::string control;
    ForeignWindowId panel = 0;  // the panel's window, also while it closes
    std::set<ForeignWindowId> shownPopups;
    std::vector<Shot> shots;
    std::vector<std::string> notTaken;
};

TEST_F(GalleryWalkPlugin, ThePluginsWindowsArePhotographedWithTheirTextsInPlaceAndInChinese) {
    LoginReplyContent grants;
    grants.allowedMarkets = {"HKEX"};
    std::unique_ptr<CLoginPeers> peers = StartTraderPeers(grants);
    CTradingServicePeer trading("vorns", kLoginCode, {HongKongStock()});
    ASSERT_TRUE(ConfigureTradingService(trading));
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva")) << TodaysLog();
    platform::ClearLookFaults();

    control = "功能栏 → 交易";
    panel = OpenPanelThroughItsStart(*app.MainFrame(), trading);
    ASSERT_NE(panel, 0u) << TodaysLog();
    ProcessEventsUntil([] { return false; }, 300);
    Shoot(Panel(), control, {});

    namespace names = plugin::ui::names;
    Step("交易面板 → 挂单页", [&] { return ClickForeignControl(Panel(), names::kTicketPage1); });
    Step("交易面板 → 第三页", [&] { return ClickForeignControl(Panel(), names::kTicketPage2); });
    Step("交易面板 → 市价页", [&] { return ClickForeignControl(Panel(), names::kTicketPage0); });
    // A position and a pending order, for the lists and the rows' menus.
    Step("交易面板 → 市价下单 1 手", [&] {
        TypeIntoForeignControl(Panel(), names::kMarketLots, "1");
        return ClickForeignControl(Panel(), names::kMarketPlace) &&
               ProcessEventsUntil([&] { return ForeignItemCount(Panel(), names::kPositions) == 1; }, 10000);
    });
    PickRowMenu("持仓 右键 → 修改", names::kPositions, names::kMenuModifyPosition);
    PickRowMenu("持仓 右键 → 平仓", names::kPositions, names::kMenuClosePosition);
    Step("交易面板 → 挂单下单", [&] {
        ClickForeignControl(Panel(), names::kTicketPage1);
        TypeIntoForeignControl(Panel(), names::kPendingLimit, "4000.00");
        TypeIntoForeignControl(Panel(), names::kPendingLots, "1");
        TypeIntoForeignControl(Panel(), names::kPendingExpiry, "2030-01-01");
        return ClickForeignControl(Panel(), names::kPendingPlace) &&
               ProcessEventsUntil([&] { return trading.Orders().size() == 1; }, 10000);
    });
    Step("交易面板 → 挂单列表", [&] {
        return ClickForeignRow(Panel(), names::kListHeader, 1) &&
               ProcessEventsUntil([&] { return ForeignItemCount(Panel(), names::kOrders) == 1; }, 10000);
    });
    PickRowMenu("挂单 右键 → 修改", names::kOrders, names::kMenuModifyOrder);
    Step("交易面板 → 成交列表", [&] { return ClickForeignRow(Panel(), names::kListHeader, 2); });
    Step("交易面板 → 持仓列表", [&] { return ClickForeignRow(Panel(), names::kListHeader, 0); });
    control = "交易面板 → 关闭";
    ASSERT_TRUE(ProcessEventsUntil([&] { return ClickForeignControl(Panel(), "closebtn"); }, 10000));
    EXPECT_TRUE(ProcessEventsUntil([] { return !ThePluginHost().HasTable(); }, 10000));

    WriteGalleryIndex(Folder(), "deva: the trading panel's windows", shots, notTaken, "../index.html");
    std::set<const KnownFault*> seen;
    if (const std::string unknown = UnknownFaults(shots, seen); !unknown.empty())
        ADD_FAILURE() << "faults a person sees (" << (Folder() / "index.html").string() << "):" << unknown;
    EXPECT_GE(shots.size(), 10u);
    Exit(app);
}
