#include "news/NewsContent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/LogWriters.h"
#include "news/NewsArticleDownload.h"
#include "news/NewsTitleRules.h"
#include "platform/Files.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberedBitmap.h"
#include "platform/ui/ScrollCodes.h"

using namespace platform::ui;

namespace {

constexpr int kBarStrip = 10;
// The drawing width below which the title cannot stand beside the date box
// (the title's box, from 30 to 144 short of the right, would hold a few
// characters at most).
constexpr int kBesideRight = 300;
constexpr ColorRef kUnderline = 0x0000FF;

int Number(std::string_view id, size_t at) { return std::atoi(std::string(id.substr(at, 2)).c_str()); }

Font MakeFont(const char* face, int height, int weight) {
    Font font;
    font.face = face;
    font.height = height;
    font.weight = weight;
    return font;
}

}  // namespace

std::string NewsDateBoxText(std::string_view id) {
    if (id.size() < 12) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02d月%02d日 %02d:%02d", Number(id, 4), Number(id, 6), Number(id, 8), Number(id, 10));
    return text;
}

CNewsContent::CNewsContent()
    : m_fontTitle(MakeFont("宋体", -15, 600)),
      m_fontDate(MakeFont("黑体", -11, 400)),
      m_fontBody(MakeFont("宋体", -14, 400)),
      m_pFetcher(std::make_unique<CArticleFetcher>()) {}

CNewsContent::~CNewsContent() = default;

int CNewsContent::OnCreate() {
    SetBackgroundColor(0);
    m_BarSkin = LoadNumberedBitmap(kBarSkin);
    m_wndVertBar.CreateBar(this, this, true, kVertBarId);
    m_wndVertBar.SetBitmap(m_BarSkin ? &*m_BarSkin : nullptr);
    UpdateBarRange();
    return 0;
}

void CNewsContent::OnSize(uint32_t, int width, int height) {
    if (!m_wndVertBar.Exists()) return;
    m_wndVertBar.Move(Rect{width - kBarStrip, 0, width, height});
    m_wndVertBar.Show(height > 10 ? ShowCommand::Show : ShowCommand::Hide);
}

void CNewsContent::UpdateBarRange() {
    if (!m_wndVertBar.Exists()) return;
    const int position = m_wndVertBar.GetScrollInfo().position;
    m_wndVertBar.SetScrollInfo(0, m_strId.empty() ? 9 : 109, 10, std::min(position, m_strId.empty() ? 0 : 109));
}

int CNewsContent::LoadArticle(const std::string& path) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) return 0;
    std::string title;
    std::string body;
    bool first = true;
    for (const std::string& line : ArticleLines(*bytes)) {
        const std::string text = WithoutTrailingBlanks(line);
        if (first) {
            first = false;
            title = text.size() > 8 ? text.substr(8) : std::string();
            // NOTE: the line's paragraph end would draw as a box in the title.
            while (!title.empty() && (title.back() == ' ' || static_cast<unsigned char>(title.back()) < 32)) title.pop_back();
            continue;
        }
        body += text;
    }
    if (body.empty()) body = title + "\n";
    m_strNewsTitle = title;
    m_strBody = body;
    return static_cast<int>(m_strBody.size());
}

bool CNewsContent::ShowStored(const std::string& id) {
    const std::optional<std::string> name = ArticleFileName(id);
    if (!name) return false;
    const std::string path = ArticleLocalPath(*name);
    if (!platform::FileExists(path) || LoadArticle(path) == 0) return false;
    m_strId = id;
    m_strNotice.clear();
    m_nScrollY = 0;
    if (m_wndVertBar.Exists()) m_wndVertBar.SetScrollPos(0);
    m_strDate = NewsDateBoxText(id);
    UpdateBarRange();
    if (Exists()) Invalidate(true);
    return true;
}

int CNewsContent::ShowNews(const std::string& id) {
    const std::optional<std::string> name = ArticleFileName(id);
    if (!name) {
        WriteDownLoadLog("CNewsContent: 新闻编号不合规: " + id + "\r\n");
        return 0;
    }
    m_strWanted = id;
    if (platform::FileExists(ArticleLocalPath(*name))) return ShowStored(id) ? 1 : 0;
    // The article arrives from the worker; the view keeps what it shows meanwhile.
    m_pFetcher->Request(*name, [this](const std::string& fileName, bool stored) { OnArticleFetched(fileName, stored); });
    return 0;
}

void CNewsContent::OnArticleFetched(const std::string& fileName, bool stored) {
    const std::optional<std::string> wanted = ArticleFileName(m_strWanted);
    if (!wanted || *wanted != fileName) return;
    if (stored && ShowStored(m_strWanted)) return;
    // NOTE: the article shown before goes, so it is not read as the picked title's.
    ShowNotice(kArticleDownloadFailed);
}

void CNewsContent::ShowNotice(const std::string& text) {
    m_strId.clear();
    m_strNewsTitle.clear();
    m_strBody.clear();
    m_strDate.clear();
    m_strNotice = text;
    m_nContentHeight = 0;
    m_nScrollY = 0;
    if (m_wndVertBar.Exists()) m_wndVertBar.SetScrollPos(0);
    UpdateBarRange();
    if (Exists()) Invalidate(true);
}

LResult CNewsContent::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number == WM_SHOW_NEWS) {
        const auto* id = reinterpret_cast<const std::string*>(lParam);
        return id ? ShowNews(*id) : 0;
    }
    if (number == WM_VSCROLL) {
        OnVScroll(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    }
    return Window::OnMessage(number, wParam, lParam);
}

void CNewsContent::OnVScroll(int code, int position) {
    const Rect client = ClientRect();
    const CMyScrollBar1::ScrollInfo& info = m_wndVertBar.GetScrollInfo();
    if (m_nContentHeight == 0 || m_nContentHeight < client.Height() || info.maximum <= info.minimum) return;
    int p = info.position;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        if (p - 20 < 0) return;
        p -= 20;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        if (p + 20 > 100) return;
        p += 20;
        break;
    case SB_TOP: p = 0; break;
    case SB_BOTTOM: p = info.maximum; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    case SB_ENDSCROLL: p = code == SB_ENDSCROLL ? info.position : position; break;
    default: return;
    }
    p = std::clamp(p, 0, info.maximum);
    // NOTE: the bar reaches 109 but the text stops at its end: past 100 the
    // pane would show only the blank below the last line.
    m_nScrollY = -(m_nContentHeight - client.Height()) * std::min(p, 100) / 100;
    m_wndVertBar.SetScrollPos(p);
    Invalidate(false);
}

bool CNewsContent::OnMouseWheel(uint32_t, int delta, Point) {
    OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}

void CNewsContent::OnLButtonDown(uint32_t flags, Point point) {
    SetFocus();
    Window::OnLButtonDown(flags, point);
}

void CNewsContent::PaintNotice(DeviceContext& dc, int right) {
    if (m_strNotice.empty()) return;
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(m_fontTitle);
    dc.SetTextColor(m_crBody);
    dc.DrawText(m_strNotice, Rect{30, 8, std::max(31, right - 30), 27}, DT_CENTER | DT_SINGLELINE);
}

void CNewsContent::OnPaint(DeviceContext& dc) {
    const Rect client = ClientRect();
    const int right = std::max(1, client.right - kBarStrip);
    dc.FillSolidRect(client, 0);
    if (m_strId.empty()) {
        PaintNotice(dc, right);
        return;
    }
    const int height = std::max(client.Height(), m_nContentHeight);
    Bitmap page(right, std::max(1, height), 0);
    DeviceContext memory(page);
    memory.SetBkMode(TRANSPARENT);

    memory.SelectFont(m_fontTitle);
    const int byteWidth = std::max(1, memory.GetTextExtent("内").width / 2);
    const int left = 2 * byteWidth;
    const int lineRight = right - 2 * byteWidth;
    // NOTE: the date box and the title beside it need a pane this wide; a
    // narrower one stacks them within the body's margins, so that the title
    // wraps at the pane's width instead of into a box of nothing.
    const bool narrow = right < kBesideRight;
    // The box keeps its 96 pixels, leaving the margin where the pane has not.
    const int dateLeft = std::max(2, std::min(left, right - 2 - 96));
    const Rect dateBox = narrow ? Rect{dateLeft, 8, std::max(dateLeft + 1, std::min(dateLeft + 96, right - 2)), 26}
                                : Rect{right - 118, 12, right - 22, 30};
    memory.FrameRect(dateBox, Brush::Solid(m_crDate));
    memory.SelectFont(m_fontDate);
    memory.SetTextColor(m_crDate);
    memory.DrawText(m_strDate, dateBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    memory.SelectFont(m_fontTitle);
    memory.SetTextColor(m_crTitle);
    const int titleTop = narrow ? dateBox.bottom + 8 : 8;
    Rect title = narrow ? Rect{left, titleTop, std::max(left + 1, lineRight), titleTop + 19}
                        : Rect{30, 8, std::max(31, right - 144), 27};
    const int titleWidth = memory.GetTextExtent(m_strNewsTitle).width;
    if (titleWidth > title.Width()) {
        const int perLine = std::max(1, title.Width() / std::max(1, memory.GetTextExtent("a").width));
        const int lines = (static_cast<int>(m_strNewsTitle.size()) + perLine - 1) / perLine;
        title.bottom = titleTop + lines * 19;
        memory.DrawText(m_strNewsTitle, title, DT_WORDBREAK);
        memory.FillSolidRect(Rect{title.left, title.bottom + 2, title.right, title.bottom + 4}, kUnderline);
    } else {
        memory.DrawText(m_strNewsTitle, title, DT_CENTER | DT_SINGLELINE);
        const int titleLeft = title.left + (title.Width() - titleWidth) / 2;
        memory.FillSolidRect(Rect{titleLeft, title.bottom + 2, titleLeft + titleWidth, title.bottom + 4}, kUnderline);
    }

    memory.SelectFont(m_fontBody);
    memory.SetTextColor(m_crBody);
    // NOTE: a line holds what fits between its margins, so its end never
    // runs under the bar; the wrap may end a line on a double-byte
    // character one byte past the budget it is given, so it is given one less.
    const int budget = std::max(2, (lineRight - left) / byteWidth - 1);
    int top = title.bottom + m_nLineStep;
    int bottom = top;
    for (const std::string& line : WrapNewsText(m_strBody, budget)) {
        memory.DrawText(line, Rect{left, top, lineRight, top + m_nLineStep}, DT_VCENTER | DT_SINGLELINE);
        bottom = top + m_nLineStep;
        top = bottom + 1;
    }
    m_nContentHeight = bottom;
    dc.BitBlt(0, m_nScrollY, right, page.Height(), page, 0, 0, SRCCOPY);
}
