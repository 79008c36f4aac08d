/*
 * Collects the shortcut keys from the accelerator table and the chart's key lookup, gives each a
 * readable name and action, and sets the result as pages of a PDF. The action names of
 * accelerators come from the menus, those of chart keys from a table here. KeyHelpSections gathers
 * the sections, SetLines flattens them into one list of lines, and the two print callbacks cut
 * that list into pages and draw them.
 */
#include "app/KeyHelp.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/MainAccelerators.h"
#include "app/MainMenu.h"
#include "chart/ChartInput.h"
#include "pages/PageMenus.h"
#include "pages/PageViews.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Font.h"
#include "platform/ui/Printing.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

namespace {

struct KeyName {
    uint32_t key;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},          {VK_RETURN, "Enter"},      {VK_ESCAPE, "Esc"},
    {VK_SPACE, "空格"},     {VK_PRIOR, "PageUp"},     {VK_NEXT, "PageDown"},     {VK_END, "End"},
    {VK_HOME, "Home"},      {VK_LEFT, "←"},           {VK_UP, "↑"},              {VK_RIGHT, "→"},
    {VK_DOWN, "↓"},         {VK_INSERT, "Insert"},    {VK_DELETE, "Delete"},     {VK_MULTIPLY, "小键盘*"},
    {VK_ADD, "小键盘+"},    {VK_SUBTRACT, "小键盘-"}, {VK_DECIMAL, "小键盘."},   {VK_DIVIDE, "小键盘/"},
    {VK_OEM_PLUS, "="},     {VK_OEM_COMMA, ","},      {VK_OEM_MINUS, "-"},       {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},        {VK_OEM_4, "["},          {VK_OEM_6, "]"},           {VK_OEM_1, ";"},
};

// Digits and letters have key codes equal to their ASCII characters, so the code itself is the
// name. F5 comes out as VK_F5 - VK_F1 + 1 = 5. A key that no rule or table entry names is shown by
// its hexadecimal code, so its line is still listed.
std::string KeyText(uint32_t key) {
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return "小键盘" + std::to_string(key - VK_NUMPAD0);
    for (const KeyName& name : kKeyNames)
        if (name.key == key) return name.name;
    char text[16];
    std::snprintf(text, sizeof text, "键%02X", key);
    return text;
}

struct ChartKeyText {
    ChartKey key;
    const char* text;
};
constexpr ChartKeyText kChartKeyTexts[] = {
    {ChartKey::TradeDetail, "成交明细画面"},
    {ChartKey::ClickThenIntraday, "选中光标处的K线并进入分时走势"},
    {ChartKey::Intraday, "分时走势"},
    {ChartKey::Back, "返回"},
    {ChartKey::PrevCode, "上一个商品"},
    {ChartKey::NextCode, "下一个商品"},
    {ChartKey::First, "光标移到第一根K线"},
    {ChartKey::Last, "光标移到最后一根K线"},
    {ChartKey::CursorLeft, "光标左移"},
    {ChartKey::CursorRight, "光标右移"},
    {ChartKey::ZoomIn, "放大图形"},
    {ChartKey::ZoomOut, "缩小图形"},
    {ChartKey::InsertPane, "增加副图"},
    {ChartKey::RemovePane, "减少副图"},
    {ChartKey::AutoRange, "自动坐标"},
    {ChartKey::UserRange, "自定坐标"},
    {ChartKey::Download, "下载当前数据"},
    {ChartKey::SnapHigh, "光标贴到K线的价格"},
    {ChartKey::ToggleTitles, "显示或隐藏指标标题"},
    {ChartKey::ToggleCrosshair, "十字光标"},
    {ChartKey::CursorUpOrNextIndex, "下一个指标"},
    {ChartKey::CycleTitleMode, "切换标题显示方式"},
    {ChartKey::ToggleGrid, "显示或隐藏网格"},
    {ChartKey::NextCycle, "下一个周期"},
    {ChartKey::EditDisplayNum, "设置显示K线数"},
    {ChartKey::ToggleZoomWindow, "放大或还原窗口"},
};

// An action without an entry in the table is listed by its number; a new ChartKey needs a row
// there to get a proper name.
std::string ChartKeyAction(ChartKey key) {
    for (const ChartKeyText& text : kChartKeyTexts)
        if (text.key == key) return text.text;
    return "图表操作" + std::to_string(static_cast<int>(key));
}

// The item text without its mnemonic ("(&A)" or "&") and its shortcut text.
// NOTE: no GBK trail byte is "&", "(", ")" or a tab, so bytes are safe here.
std::string PlainItemText(const std::string& text) {
    // Without a tab, find gives npos and the whole text is kept. For example "打印(&P)" followed by
    // a tab and "Ctrl+P" becomes "打印". An opening "(&" with no closing bracket is cut to the end
    // of the text.
    std::string plain = text.substr(0, text.find('\t'));
    if (const size_t open = plain.find("(&"); open != std::string::npos) {
        const size_t close = plain.find(')', open);
        plain.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    std::erase(plain, '&');
    return plain;
}

// Searches depth first and returns the first match. An entry that opens a popup is only descended
// into, its own id is not compared.
std::optional<std::string> ItemText(const Menu& menu, uint32_t id) {
    for (int i = 0; i < menu.ItemCount(); ++i) {
        if (const Menu* popup = menu.SubMenu(i)) {
            if (std::optional<std::string> text = ItemText(*popup, id)) return text;
        } else if (menu.ItemId(i) == id) {
            return PlainItemText(menu.ItemText(i));
        }
    }
    return std::nullopt;
}

// What an accelerator's command is called on the menus a person sees.
std::string CommandText(uint32_t id) {
    // The main menu's wording wins; the page menus are asked only for commands it does not carry,
    // and page types without a context menu are passed over.
    if (std::optional<std::string> text = ItemText(MainMenu(), id)) return *text;
    for (int type : BuiltPageViewTypes())
        if (std::optional<Menu> menu = PageContextMenu(type))
            if (std::optional<std::string> text = ItemText(*menu, id)) return *text;
    return "命令" + std::to_string(id);
}

std::string AcceleratorText(const MainAccelerator& accelerator) {
    // For a character accelerator the key field is the character itself, not a key code, so it
    // must not go through KeyText.
    if (accelerator.character) return std::string(accelerator.alt ? "Alt+" : "") + static_cast<char>(accelerator.key);
    return std::string(accelerator.control ? "Ctrl+" : "") + (accelerator.alt ? "Alt+" : "") + KeyText(accelerator.key);
}

KeyHelpSection ChartSection(int set) {
    KeyHelpSection section{set == 2 ? "图表(2.0快捷键)" : "图表(3.0快捷键)", {}};
    for (bool ctrl : {false, true})
        for (uint32_t key = 1; key < 0xFF; ++key) {
            // Every key code from 1 to 254 is put to the lookup, first without and then with Ctrl,
            // so a key newly bound there appears without a change here.
            const ChartKey action = ChartKeyOf(key, ctrl, set);
            if (action == ChartKey::Default || action == ChartKey::Dropped) continue;
            // A key that does the same with Ctrl is listed once, without it.
            if (ctrl && ChartKeyOf(key, false, set) == action) continue;
            section.lines.push_back({(ctrl ? "Ctrl+" : "") + KeyText(key), ChartKeyAction(action)});
        }
    return section;
}

// Pixel sizes that hold at 96 dots per inch: the margin is half an inch and a line a quarter.
// Changing the resolution alone would change the printed size.
constexpr int kDotsPerInch = 96;
constexpr int kMargin = 48;
constexpr int kLineHeight = 24;
constexpr int kKeyColumn = 180;

// The document's lines as they are set on the pages: a title line carries no key.
struct SetLine {
    std::string key;
    std::string text;
    bool title = false;
};

// Each section takes two lines more than it has keys: a blank one and its title. These count
// towards the page length like the others.
std::vector<SetLine> SetLines(const std::vector<KeyHelpSection>& sections) {
    std::vector<SetLine> lines{{"", "行情分析软件快捷键一览", true}};
    for (const KeyHelpSection& section : sections) {
        lines.push_back({"", "", false});
        lines.push_back({"", section.title, true});
        for (const KeyHelpLine& line : section.lines) lines.push_back({line.key, line.action, false});
    }
    return lines;
}

}  // namespace

std::vector<KeyHelpSection> KeyHelpSections() {
    KeyHelpSection frame{"主窗口", {}};
    for (const MainAccelerator& accelerator : MainAccelerators())
        frame.lines.push_back({AcceleratorText(accelerator), CommandText(accelerator.command)});
    return {frame, ChartSection(2), ChartSection(3)};
}

bool WriteKeyHelpDocument(const std::string& programPath) {
    const std::vector<SetLine> lines = SetLines(KeyHelpSections());
    // Set by begin and read by page, so begin has to run first. Both callbacks hold references to
    // these locals and must not be called after this function returns.
    int linesPerPage = 1;
    PrintDocument document;
    document.title = "行情分析软件快捷键一览";
    document.begin = [&](Size printable, int) {
        // A printable height of 1056 gives (1056 - 96) / 24 = 40 lines, and 90 lines then need (90
        // + 39) / 40 = 3 pages. The minimum of 1 keeps a very low page from causing a division by
        // zero.
        linesPerPage = std::max(1, (printable.height - 2 * kMargin) / kLineHeight);
        return static_cast<int>((lines.size() + linesPerPage - 1) / linesPerPage);
    };
    document.page = [&](Bitmap& picture, int page) {
        DeviceContext dc(picture);
        dc.FillRect(Rect{0, 0, picture.Width(), picture.Height()}, Brush::Solid(Rgb(255, 255, 255)));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(Rgb(0, 0, 0));
        const Font plain = Font::FromPoints("宋体", 110), bold = Font::FromPoints("宋体", 120, FW_BOLD);
        // Pages count from 1: with 40 lines to a page, page 2 starts at line index 40.
        const size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(linesPerPage);
        for (size_t n = first; n < lines.size() && n < first + static_cast<size_t>(linesPerPage); ++n) {
            const int y = kMargin + static_cast<int>(n - first) * kLineHeight;
            dc.SelectFont(lines[n].title ? bold : plain);
            if (!lines[n].key.empty()) dc.TextOut(kMargin, y, lines[n].key);
            dc.TextOut(lines[n].title ? kMargin : kMargin + kKeyColumn, y, lines[n].text);
        }
    };
    return PrintToPdf(programPath, document, kDotsPerInch);
}
