/*
 * Shows a news article or a web page in a modeless window that deletes itself when closed. Open
 * stores the address and Navigate loads it, either in the embedded browser or on a worker thread
 * that posts the finished page back as a message. Only the window's own thread touches the
 * controls and m_State; the worker shares just the cancel flag. Each Navigate raises m_nRequest,
 * and late results are recognised by their older number. A load starts as Loading and ends as
 * Shown or Failed, while an unsupported address is Refused at once.
 */
#include "news/NewsWebShow.h"

#include <algorithm>
#include <cctype>

#include "account/HttpSession.h"
#include "common/controls/CentreWindow.h"
#include "common/controls/DialogSkin.h"
#include "news/NewsArticleDownload.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messaging.h"
#include "platform/ui/ScreenMetrics.h"

using namespace platform::ui;

namespace {

// The fetched page, posted back to the window that asked for it.
constexpr uint32_t WM_PAGE_ARRIVED = WM_USER + 686;
constexpr ColorRef kBandColor = Rgb(32, 35, 42);
constexpr ColorRef kBandTextColor = Rgb(255, 255, 255);
constexpr int64_t kConnectTimeoutMs = 10000;
// The close button's picture (617, 618) at its own size.
constexpr int kCloseWidth = 85;
constexpr int kCloseHeight = 24;
constexpr int64_t kReceiveTimeoutMs = 20000;

// The positions here are only starting values, because LayoutControls places the controls anew in
// pixels. The style lacks WS_VISIBLE, so the window can be sized and filled before ShowActive
// brings it up.
DialogTemplate NewsWebShowTemplate() {
    DialogTemplate t;
    t.id = CNewsWebShow::kTemplateId;
    t.width = 187;
    t.height = 121;
    // NOTE: the caption stays, so the window manager moves and closes the window.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.fontFace = "Verdana";
    t.fontPoints = 10;
    t.items = {
        {ControlKind::Static, CNewsWebShow::IDC_TITLE, "TITLE", 3, 4, 180, 10},
        {ControlKind::Static, CNewsWebShow::IDC_NEWS_SOURCE, "", 3, 16, 90, 8},
        {ControlKind::Static, CNewsWebShow::IDC_NEWS_TYPE, "", 95, 16, 90, 8},
        {ControlKind::Static, CNewsWebShow::IDC_PAGE, "", 0, 26, 187, 95},
        // NOTE: a close button of its own in the title band: the window
        // manager's title bar is not everywhere (a full-screen desktop, a kiosk).
        {ControlKind::Button, IDCANCEL, "关闭", 150, 2, 34, 12, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW},
    };
    return t;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    // Taking the character as unsigned char matters: std::tolower is undefined for negative
    // values, which GBK and UTF-8 bytes would give where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

// The header decides first. If it names a charset that isn't a GB one, the page is taken as UTF-8
// without a look at the body; only a header with no charset leaves the choice to the first 1024
// bytes of the page. UTF-8 is the fallback.
TextCoding PageCoding(std::string_view contentType, std::string_view body) {
    const auto namesGb = [](const std::string& text) {
        // "gb" has to start within 12 characters of the first "charset", which leaves room for the
        // equals sign and a quote but ignores a "gb" further on. In "text/html; charset=gb2312"
        // the two are found at 11 and 19, and 19 is below 23, so this is GBK.
        const size_t charset = text.find("charset");
        return charset != std::string::npos && text.find("gb", charset) != std::string::npos &&
               text.find("gb", charset) < charset + 12;
    };
    if (namesGb(LowerCase(contentType))) return TextCoding::Gbk;
    if (!contentType.empty() && LowerCase(contentType).find("charset") != std::string::npos) return TextCoding::Utf8;
    return namesGb(LowerCase(body.substr(0, 1024))) ? TextCoding::Gbk : TextCoding::Utf8;
}

// The worker fills this block and gives it away with the posted message, so the two threads never
// use it at the same time. The request number tells which Navigate it answers.
struct CNewsWebShow::PageReply {
    uint32_t request = 0;
    long status = 0;
    bool tooLarge = false;
    std::string contentType;
    std::string body;
};

CNewsWebShow::CNewsWebShow() : Dialog(NewsWebShowTemplate()) {
    SetBackgroundColor(kBandColor);
    BindControl(IDC_TITLE, m_wndTitle);
    BindControl(IDC_NEWS_SOURCE, m_wndSource);
    BindControl(IDC_NEWS_TYPE, m_wndType);
    BindControl(IDC_PAGE, m_wndPage);
    BindControl(IDCANCEL, m_btnClose);
}

// The thread has to be joined here, since destroying a std::thread that is still joinable ends the
// program.
CNewsWebShow::~CNewsWebShow() { StopFetch(); }

// Can be called at any time, also with no fetch running, and blocks until the worker has ended.
// Resetting m_pCancel drops only the window's share of the flag; the worker's own copy keeps it
// alive for the transfer that still reads it.
void CNewsWebShow::StopFetch() {
    if (m_pCancel) *m_pCancel = true;
    m_pCancel.reset();
    // A cancelled transfer ends at libcurl's next progress call.
    if (m_Fetch.joinable()) m_Fetch.join();
}

bool CNewsWebShow::Create(uint32_t templateId, Window* parent) {
    if (templateId != kTemplateId) return false;
    SetOwner(parent);
    if (!CreateModeless()) return false;
    // The window takes charge of its own deletion only once it exists. After a false return the
    // caller still owns the object and has to delete it, as OpenArticle and OpenWebPage do.
    SetLifetime(Lifetime::DeletedWithWindow);
    return true;
}

// Returns null if the window can't be created. Otherwise the pointer is only borrowed, because the
// object goes away with its window.
CNewsWebShow* CNewsWebShow::OpenArticle(const std::string& line, Window* owner) {
    auto* window = new CNewsWebShow;
    if (!window->Create(CNewsWebShow::kTemplateId, owner)) {
        delete window;
        return nullptr;
    }
    const Size screen = ScreenSize();
    // On a 1920 by 1080 screen this gives 1728 by 864 pixels, and without an owner the window then
    // lands at 96, 108.
    window->Move(Rect::FromSize(0, 0, static_cast<int>(0.9 * screen.width), static_cast<int>(0.8 * screen.height)));
    window->BuildNewsPage(line, 0);
    const Rect placed = window->WindowRect();
    if (owner)
        CentreOnOwner(*window, *owner);
    else
        window->Move(Rect::FromSize((screen.width - placed.Width()) / 2, (screen.height - placed.Height()) / 2,
                                    placed.Width(), placed.Height()));
    window->ShowActive();
    return window;
}

CNewsWebShow* CNewsWebShow::OpenWebPage(Window* parent, std::string_view title, const std::string& address,
                                        Size size) {
    auto* window = new CNewsWebShow;
    // The mode has to be set before Create, because OnInitDialog reads it to decide whether to
    // make the browser and hide the two news lines.
    window->m_nMode = kWebPageMode;
    if (!window->Create(kTemplateId, parent)) {
        delete window;
        return nullptr;
    }
    const Size screen = WorkArea().Extent();
    window->Move(Rect::FromSize((screen.width - size.width) / 2, (screen.height - size.height) / 2, size.width,
                                size.height));
    window->SetTitle(title);
    window->Open(address);
    window->ShowActive();
    return window;
}

void CNewsWebShow::ShowActive() {
    Show(ShowCommand::ShowNormal);
    // Shown, it is the active window, as a dialog is: its keys, Escape
    // among them, reach it without a click first.
    SetForegroundWindow();
}

bool CNewsWebShow::OnInitDialog() {
    m_btnClose.LoadBitmaps(617, 618);
    for (StaticControl* line : {&m_wndTitle, &m_wndSource, &m_wndType}) line->SetTextColor(kBandTextColor);
    if (m_nMode == kWebPageMode) {
        m_wndSource.Show(ShowCommand::Hide);
        m_wndType.Show(ShowCommand::Hide);
        if (m_wndBrowser.Create(this, Rect{}, WS_CHILD, kBrowserId))
            m_wndBrowser.SetLoadHandler(
                [this](const std::string& address, bool loaded) { OnBrowserLoaded(address, loaded); });
    }
    LayoutControls();
    // An address given to Open before the window existed was only stored; its load starts here.
    if (!m_strURL.empty()) Navigate();
    return true;
}

// The page window has no OK; Enter must not hide it.
void CNewsWebShow::OnOK() {}

// The close button carries IDCANCEL, so it ends here just as Escape does. Destroying the window
// also frees the object.
void CNewsWebShow::OnCancel() { Destroy(); }

void CNewsWebShow::OnDestroy() {
    // This only raises the flag, so the transfer can begin to stop while the window closes; the
    // destructor does the waiting.
    if (m_pCancel) *m_pCancel = true;
    Dialog::OnDestroy();
}

void CNewsWebShow::SetTitle(std::string_view gbk) {
    SetText(gbk);
    m_wndTitle.SetText(gbk);
}

void CNewsWebShow::Open(const std::string& address) {
    // An empty address changes nothing: the current page and any load in progress go on.
    if (address.empty()) return;
    m_strURL = address;
    if (Exists()) Navigate();
}

void CNewsWebShow::Navigate() {
    // The old worker has to be joined before m_Fetch is assigned below, since assigning to a
    // joinable std::thread ends the program. The number is raised even for an address that is then
    // refused, so a late result can't replace the refusal text.
    StopFetch();
    ++m_nRequest;
    if (!IsWebAddress(m_strURL)) {
        m_State = PageState::Refused;
        ShowFailure("不支持的网页地址:" + m_strURL);
        return;
    }
    if (ShowsWebPages()) {
        m_State = PageState::Loading;
        m_strPageText.clear();
        m_wndPage.Show(ShowCommand::Hide);
        m_wndBrowser.Show(ShowCommand::Show);
        m_wndBrowser.Navigate(m_strURL);
        return;
    }
    m_State = PageState::Loading;
    m_wndPage.SetPlainText("");
    m_pCancel = std::make_shared<std::atomic<bool>>(false);
    // The worker gets copies and the window handle, not the object itself, so it never reaches
    // into the window's members. The captured shared pointer keeps the flag valid for as long as
    // options.cancelled points to it.
    m_Fetch = std::thread([target = Handle(), url = m_strURL, request = m_nRequest, cancel = m_pCancel] {
        HttpSessionOptions options;
        options.connectTimeoutMs = kConnectTimeoutMs;
        options.receiveTimeoutMs = kReceiveTimeoutMs;
        options.cancelled = cancel.get();
        auto reply = std::make_unique<PageReply>();
        reply->request = request;
        std::string& body = reply->body;
        bool& tooLarge = reply->tooLarge;
        const HttpReply answer = CHttpSession(options).Get(url, [&body, &tooLarge](std::string_view piece) {
            // The size is tested before the piece is added, so the body never grows past
            // kPageByteLimit. Returning false breaks off the transfer, and tooLarge records why.
            if (body.size() + piece.size() > kPageByteLimit) {
                tooLarge = true;
                return false;
            }
            body.append(piece);
            return true;
        });
        if (*cancel) return;
        reply->status = answer.status;
        reply->contentType = answer.Header("content-type");
        // A post to a window that is gone by now is dropped with its block.
        platform::ui::PostMessage(target, WM_PAGE_ARRIVED, 0, 0, Payload(std::move(reply)));
    });
}

LResult CNewsWebShow::OnMessage(uint32_t number, WParam wParam, LParam lParam) {
    if (number != WM_PAGE_ARRIVED) return Dialog::OnMessage(number, wParam, lParam);
    OnPageArrived();
    return 0;
}

void CNewsWebShow::OnPageArrived() {
    const Payload block = TakeMessagePayload();
    // The reply points into the block, so the block has to live until the end of this method.
    const PageReply* reply = block.As<PageReply>();
    // An older page that arrives after a newer Open is not shown.
    if (!reply || reply->request != m_nRequest || m_State != PageState::Loading) return;
    // The fetch has posted its page and is ending.
    StopFetch();
    // The size flag is tested as well as the status, because a page cut off at the limit may still
    // have been answered with 200.
    if (reply->status != 200 || reply->tooLarge) {
        m_State = PageState::Failed;
        ShowFailure("网页打开失败:" + m_strURL);
        return;
    }
    m_State = PageState::Shown;
    m_wndPage.SetHtml(reply->body, PageCoding(reply->contentType, reply->body));
}

// Messages go to the page control in both modes, so the browser is hidden first if there is one.
// PageText then returns this message, since the state isn't Shown.
void CNewsWebShow::ShowFailure(const std::string& text) {
    if (m_wndBrowser.Exists()) m_wndBrowser.Show(ShowCommand::Hide);
    if (m_wndPage.Exists()) m_wndPage.Show(ShowCommand::Show);
    m_wndPage.SetPlainText(text);
}

void CNewsWebShow::OnBrowserLoaded(const std::string& address, bool loaded) {
    // The end of a page asked for before the one now shown is not this page's.
    if (m_State != PageState::Loading || !platform::web::SameWebAddress(address, m_strURL)) return;
    if (!loaded) {
        m_State = PageState::Failed;
        ShowFailure("网页打开失败:" + m_strURL);
        return;
    }
    const WindowHandle self = Handle();
    const uint32_t request = m_nRequest;
    // The text may come later, when the window is gone or on another page. The callback therefore
    // holds the handle and request number instead of the object, and checks both along with the
    // state. The state stays Loading until then, so Shown means m_strPageText is filled.
    m_wndBrowser.RequestPlainText([self, request](const std::string& text) {
        auto* window = dynamic_cast<CNewsWebShow*>(Window::FromHandle(self));
        if (!window || window->m_nRequest != request || window->m_State != PageState::Loading) return;
        window->m_strPageText = text;
        window->m_State = PageState::Shown;
    });
}

std::string CNewsWebShow::PageText() const {
    return ShowsWebPages() && m_State == PageState::Shown ? m_strPageText : m_wndPage.PlainText();
}

void CNewsWebShow::OnSize(uint32_t type, int width, int height) {
    Dialog::OnSize(type, width, height);
    LayoutControls();
}

// Runs from OnInitDialog and on every size change, and the Exists tests let it run before the
// controls are made. With a client width of 800 the close button starts at 711 and the title runs
// from 5 to 706. The std::max calls keep widths from going negative in a very narrow window.
void CNewsWebShow::LayoutControls() {
    const Rect client = ClientRect();
    const Rect close = Rect::FromSize(client.right - kCloseWidth - 4, (kTitleBandHeight - kCloseHeight) / 2, kCloseWidth, kCloseHeight);
    if (m_btnClose.Exists()) m_btnClose.Move(close);
    if (m_wndTitle.Exists()) m_wndTitle.Move(Rect::FromSize(5, 8, std::max(0, close.left - 10), 21));
    int pageTop = kTitleBandHeight;
    if (m_nMode != kWebPageMode) {
        const int half = client.right / 2;
        if (m_wndSource.Exists()) m_wndSource.Move(Rect::FromSize(5, pageTop, std::max(0, half - 10), kNewsLinesHeight));
        if (m_wndType.Exists()) m_wndType.Move(Rect::FromSize(half + 5, pageTop, std::max(0, half - 10), kNewsLinesHeight));
        pageTop += kNewsLinesHeight;
    }
    // The page control and the browser get the same area because only one of them is shown at a
    // time.
    const Rect page{0, pageTop, client.right, std::max(pageTop, client.bottom - 1)};
    if (m_wndPage.Exists()) m_wndPage.Move(page);
    if (m_wndBrowser.Exists()) m_wndBrowser.Move(page);
}

bool CNewsWebShow::OnEraseBackground(DeviceContext& dc) {
    // Filling the whole client area here provides the dark band that remains when OnPaint finds no
    // picture; returning true reports the background as done.
    dc.FillSolidRect(ClientRect(), kBandColor);
    return true;
}

void CNewsWebShow::OnPaint(DeviceContext& dc) {
    // The title band wears the skin's band picture under its white caption;
    // without the picture the band keeps its dark colour.
    StretchSkinImage(dc, "IMAGE\\DlgBkg\\frame_top_bg.bmp", Rect{0, 0, ClientRect().right, kTitleBandHeight});
}
