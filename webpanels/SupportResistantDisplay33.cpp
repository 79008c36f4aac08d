/*
 * Turns a button press into a request to the data service and paints the reply as two five-row
 * sections. OnCommand and InitView lead to OnReturn, which drops a repeated choice and hands a new
 * one to Choose; that sets m_nCountry, changes the button pictures, fetches the reply and has
 * ParseLevels refill the two lists. Painting reads m_nCountry and the lists and sends no request,
 * so both are set before the window is invalidated. A list entry is one string,
 * "price,description,", put together by SplitRecord and taken apart again in DrawSection.
 */
#include "webpanels/SupportResistantDisplay33.h"

#include <algorithm>
#include <cstdio>

#include "common/LogWriters.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "webpanels/EconomicCalendar33.h"

using namespace platform::ui;

namespace {

struct Instrument {
    const char* code;
    const char* name;
    uint32_t chosen, normal;
};
// The position in this table is the k of the command ids, of m_pButton and of m_nCountry, so
// reordering the entries moves the buttons as well. The picture ids stand chosen first, then
// normal.
constexpr Instrument kInstrumentTable[CSupportResistantDisplay33::kInstruments] = {
    {"USD", "美元", 997, 998},  {"GBP", "英镑", 999, 1000},  {"EUR", "欧元", 1001, 1002}, {"AUD", "澳元", 1003, 1004},
    {"CAD", "加元", 1005, 1006}, {"CHF", "瑞郎", 1007, 1008}, {"JPY", "日元", 1009, 1010}, {"XAU", "黄金", 1011, 1012},
};
constexpr const char* kLevelsPath = "IDataPlatform/SupportResistance/IData.ashx?user=tenvar&bCode=%s";
constexpr int kButtonWidth = 25;
constexpr int kButtonHeight = 33;
constexpr int kCellWidth = 220;

constexpr ColorRef kHeaderCellColor = Rgb(96, 84, 74);
constexpr ColorRef kResistanceTitleColor = Rgb(90, 243, 74);
constexpr ColorRef kSupportTitleColor = Rgb(229, 14, 14);
constexpr ColorRef kTextColor = Rgb(249, 238, 178);
constexpr uint32_t kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The format must hold exactly one %s and no other conversion. snprintf cuts the result at 1023
// characters rather than overrun the buffer.
std::string Formatted(const char* format, const std::string& value) {
    char text[1024];
    std::snprintf(text, sizeof text, format, value.c_str());
    return text;
}

void FillLine(DeviceContext& dc, int x1, int y1, int x2, int y2) {
    dc.SelectPen(Pen{PS_SOLID, 2, kServiceLineColor});
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

}  // namespace

// Up to 440 wide, the two columns split the width in half. Above that they keep 220 each, and the
// extra width goes to a left margin of at most 20 and a gap of at most 18: a width of 500 gives
// cells 20 to 240 and 258 to 478.
CSupportResistantDisplay33::Layout CSupportResistantDisplay33::TableLayout(int width, int height) {
    Layout cells{};
    if (width <= 440) {
        cells = {0, width / 2, width / 2, width, 0};
    } else {
        const int extra = width - 440;
        const int margin = std::min(extra, 20);
        const int gap = std::min(extra, 18);
        cells = {margin, margin + kCellWidth, margin + kCellWidth + gap, margin + 440 + gap, 0};
    }
    // Ten rows of 20 need 200; what is left over becomes the top margin, held between 0 and 14. A
    // height of 207 gives 7, 250 gives 14, and 150 gives 0, so a short table starts at the top
    // edge.
    cells.top = std::clamp(height - 10 * kRowHeight, 0, 14);
    return cells;
}

CSupportResistantDisplay33::CSupportResistantDisplay33()
    : m_fontTitle(CharacterFont("黑体", 14, 600)), m_fontText(CharacterFont("黑体", 12, FW_NORMAL)) {
    SetBackgroundColor(Rgb(0, 0, 0));
}

CSupportResistantDisplay33::~CSupportResistantDisplay33() = default;

int CSupportResistantDisplay33::OnCreate() {
    // The buttons are made as children of this window, so the base must have succeeded first; -1
    // is passed on as the failure.
    if (Window::OnCreate() == -1) return -1;
    CreateButtons();
    return 0;
}

void CSupportResistantDisplay33::CreateButtons() {
    for (int k = 0; k < kInstruments; ++k) {
        const Instrument& entry = kInstrumentTable[k];
        auto button = std::make_unique<CBitmapButton>();
        // Two columns, filled left to right and then down: k = 5 lands at x = 92, y = 53 + 48 * 2
        // = 149.
        const int x = k % 2 == 0 ? 32 : 92;
        const int y = 53 + 48 * (k / 2);
        // A button that cannot be created leaves its slot null and the others still get made;
        // SelectCurrencyButton skips null slots for this reason.
        if (!button->Create(this, Rect::FromSize(x, y, kButtonWidth, kButtonHeight), WS_CHILD | WS_VISIBLE,
                            kFirstCommand + static_cast<uint32_t>(k)))
            continue;
        button->LoadBitmaps(entry.normal, entry.chosen, entry.normal);
        button->Show(ShowCommand::Show);
        m_pButton[static_cast<size_t>(k)] = std::move(button);
    }
}

// m_nCountry starts at -1, so the first call really chooses entry 0 and fetches its levels. Called
// again while entry 0 is shown, it does nothing; while another is shown, it goes back to entry 0.
void CSupportResistantDisplay33::InitView() {
    WriteDownLoadLog("CEconomicCalendar33中InitView() begin");
    OnReturn(0);
}

bool CSupportResistantDisplay33::OnCommand(uint32_t id, uint32_t notifyCode) {
    // Ids 61476 to 61483 map to k = 0 to 7; other ids go on to the base window.
    if (id >= kFirstCommand && id < kFirstCommand + kInstruments) {
        OnReturn(static_cast<int>(id - kFirstCommand));
        return true;
    }
    return Window::OnCommand(id, notifyCode);
}

// Numbers outside the table are ignored, and so is the instrument already shown: pressing its
// button again sends no new request. Entry 0 follows the same rule as the rest and differs by its
// log lines.
void CSupportResistantDisplay33::OnReturn(int k) {
    if (k < 0 || k >= kInstruments) return;
    if (k == 0) {
        char line[128];
        std::snprintf(line, sizeof line, "CEconomicCalendar33中OnReturn1() begin, m_nCountry= %d ", m_nCountry);
        WriteDownLoadLog(line);
        if (m_nCountry == 0) return;
        std::snprintf(line, sizeof line, "CEconomicCalendar33中m_nCountry=%d", m_nCountry);
        WriteDownLoadLog(line);
        Choose(0);
        WriteDownLoadLog("CEconomicCalendar33中OnReturn1() end ");
        return;
    }
    if (k != m_nCountry) Choose(k);
}

void CSupportResistantDisplay33::Choose(int k) {
    // Set before the other steps, because SelectCurrencyButton and the section titles both read
    // m_nCountry.
    m_nCountry = k;
    SelectCurrencyButton();
    // The reply comes back as the return value, so the calling thread waits here until the request
    // has ended.
    const std::string reply = RequestLevels(k);
    if (!reply.empty()) ParseLevels(reply);
    Invalidate(true);
    UpdateWindow();
}

void CSupportResistantDisplay33::SelectCurrencyButton() {
    for (int k = 0; k < kInstruments; ++k) {
        CBitmapButton* button = m_pButton[static_cast<size_t>(k)].get();
        if (!button) continue;
        const Instrument& entry = kInstrumentTable[k];
        // The chosen button gets the same two pictures as the others with their places swapped,
        // which is what makes it look chosen.
        if (k == m_nCountry)
            button->LoadBitmaps(entry.chosen, entry.normal, entry.chosen);
        else
            button->LoadBitmaps(entry.normal, entry.chosen, entry.normal);
        button->Invalidate();
    }
}

std::string CSupportResistantDisplay33::GetCurrencyName() const {
    // Before the first choice m_nCountry is -1, and the titles are then drawn without a name.
    return m_nCountry >= 0 && m_nCountry < kInstruments ? kInstrumentTable[m_nCountry].name : "";
}

// An empty result covers a bad index and a missing service base address; Choose treats it as
// nothing to parse.
std::string CSupportResistantDisplay33::RequestLevels(int index) const {
    if (index < 0 || index >= kInstruments) return {};
    const std::string base = DataServiceBase();
    if (base.empty()) return {};
    DataLineLogs logs;
    logs.opening = "CEconomicCalendar33中打开链接:%s";
    logs.opened = "CEconomicCalendar33中打开链接成功:%s";
    logs.badStatus = "CEconomicCalendar33中下载财经日历失败： dwStatusCode=%d,GetLastError=%d";
    logs.failed = "CEconomicCalendar33中下载财经日历失败：%d";
    return RequestDataLine(base + Formatted(kLevelsPath, kInstrumentTable[index].code), logs);
}

// An empty reply leaves the lists as they are. Other text clears them first, so a reply without a
// complete "Datas" array leaves both empty. One entry goes to each list per record, which keeps
// them equally long and in the order of the reply.
void CSupportResistantDisplay33::ParseLevels(const std::string& reply) {
    if (reply.empty()) return;
    m_arSupport.clear();
    m_arResistance.clear();
    const size_t name = reply.find("Datas");
    // A failed search hands npos on to the next step, so the single test of close covers a missing
    // name, '[' or ']'. The 5 is the length of "Datas".
    const size_t open = name == std::string::npos ? name : reply.find('[', name + 5);
    const size_t close = open == std::string::npos ? open : reply.find(']', open + 1);
    if (close == std::string::npos) return;
    const std::string_view array = std::string_view(reply).substr(open + 1, close - open - 1);
    size_t at = 0;
    while ((at = array.find('{', at)) != std::string_view::npos) {
        const size_t end = array.find('}', at);
        // NOTE: a record without its closing brace ends the list.
        if (end == std::string_view::npos) break;
        std::string support;
        std::string resistance;
        SplitRecord(array.substr(at + 1, end - at - 1), support, resistance);
        m_arSupport.push_back(support);
        m_arResistance.push_back(resistance);
        at = end + 1;
    }
}

size_t CSupportResistantDisplay33::SplitRecord(std::string_view record, std::string& support,
                                               std::string& resistance) {
    support.clear();
    resistance.clear();
    const struct {
        const char* key;
        std::string* text;
    } fields[] = {{"SupportPrice", &support},
                  {"SupportDescription", &support},
                  {"ResistancePrice", &resistance},
                  {"ResistanceDescription", &resistance}};
    // The order of the fields matters: the price has to come before its description, since
    // DrawSection takes the text up to the first comma as the level.
    for (const auto& field : fields)
        if (const std::optional<std::string> value = RecordValue(record, field.key)) *field.text += *value + ",";
    return support.size() + resistance.size();
}

bool CSupportResistantDisplay33::OnEraseBackground(DeviceContext& dc) {
    const Rect client = ClientRect();
    dc.FillSolidRect(client, Rgb(0, 0, 0));
    FillLine(dc, 0, kTableTop, client.right, kTableTop);
    FillLine(dc, kTableLeft, kTableTop, kTableLeft, client.bottom);
    // The title is drawn only if its picture is there; it keeps its width and is stretched to 31
    // high, so it ends at y = 33, above the line at kTableTop.
    if (const Bitmap* title = m_Title.Get())
        dc.StretchBlt(Rect::FromSize(10, 2, title->Width(), 31), *title, Rect{0, 0, title->Width(), title->Height()},
                      SRCCOPY);
    return true;
}

void CSupportResistantDisplay33::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int width = client.Width() - kTableLeft;
    const int height = client.Height() - kTableTop;
    // A window no larger than the button strip or the title band has no room for a table, and no
    // bitmap is made.
    if (width <= 0 || height <= 0) return;
    // The table is put together in a bitmap and copied in one step, so the window does not show it
    // half drawn.
    Bitmap table(width, height, Rgb(0, 0, 0));
    {
        DeviceContext off(table);
        off.SetBkMode(TRANSPARENT);
        const Layout cells = TableLayout(width, height);
        // A section takes five rows, one header and four levels, so the second starts at row 5 and
        // both fill the ten rows TableLayout reckons with.
        DrawSection(off, cells, 0, "%s日阻力位", "阻力位描述", kResistanceTitleColor, m_arResistance);
        DrawSection(off, cells, 5, "%s日支撑位", "支撑位描述", kSupportTitleColor, m_arSupport);
    }
    dc.BitBlt(kTableLeft, kTableTop, width, height, table, 0, 0, SRCCOPY);
}

void CSupportResistantDisplay33::DrawSection(DeviceContext& dc, const Layout& cells, int firstRow,
                                             const char* levelTitle, const char* descriptionTitle,
                                             ColorRef titleColor, const std::vector<std::string>& rows) const {
    // Rows are counted from the top of the whole table, not of the section. With top = 14, the
    // third level of the second section is row 5 + 1 + 2 = 8 and starts at 14 + 8 * 20 = 174.
    // TableLayout uses kRowHeight, so a different m_nRowHeight would need a change there too.
    const auto rowRect = [&](int row, int left, int right) {
        const int top = cells.top + row * m_nRowHeight;
        return Rect{left, top, right, top + m_nRowHeight};
    };
    const Rect levelHead = rowRect(firstRow, cells.levelLeft, cells.levelRight);
    const Rect descriptionHead = rowRect(firstRow, cells.descriptionLeft, cells.descriptionRight);
    dc.FillSolidRect(levelHead, kHeaderCellColor);
    dc.FillSolidRect(descriptionHead, kHeaderCellColor);
    dc.SelectFont(m_fontTitle);
    dc.SetTextColor(titleColor);
    dc.DrawText(Formatted(levelTitle, GetCurrencyName()), levelHead, kCentred);
    dc.DrawText(descriptionTitle, descriptionHead, kCentred);
    // A list of other than four entries shows the header only.
    if (rows.size() != 4) return;
    dc.SelectFont(m_fontText);
    dc.SetTextColor(kTextColor);
    dc.SelectPen(Pen{PS_DOT, 1, kTextColor});
    for (int i = 0; i < 4; ++i) {
        const std::string& entry = rows[static_cast<size_t>(i)];
        const size_t comma = entry.find(',');
        // An entry with no comma, or with nothing before it, has no level to show; its row stays
        // blank, without a dotted line.
        if (comma == std::string::npos || comma == 0) continue;
        const Rect level = rowRect(firstRow + 1 + i, cells.levelLeft, cells.levelRight);
        const Rect description = rowRect(firstRow + 1 + i, cells.descriptionLeft, cells.descriptionRight);
        dc.DrawText(entry.substr(0, comma), level, kCentred);
        // Takes off the comma just passed and the closing one: in "1.0812,weak," the comma is at 6
        // and the size is 12, so 4 characters from position 7 are drawn. For "1.0812," the length
        // wraps to the largest size_t and substr, starting at the end, gives an empty text.
        dc.DrawText(entry.substr(comma + 1, entry.size() - comma - 2), description, kCentred);
        // The dotted lines separate the levels, so the fourth has none below it.
        if (i == 3) continue;
        for (const Rect& cell : {level, description}) {
            dc.MoveTo(cell.left, cell.bottom - 1);
            dc.LineTo(cell.right, cell.bottom - 1);
        }
    }
}
