#pragma once
// The program's window for one web page (dialog 686): a title line over the
// page. Created on the heap, it deletes itself once its window is destroyed.
// The page is fetched off the user-interface thread and arrives as a message.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/RichTextView.h"
#include "platform/ui/StaticControl.h"
#include "platform/web/WebBrowser.h"

class CArticleFetcher;

class CNewsWebShow : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 686;
    static constexpr uint32_t IDC_TITLE = 1370;
    static constexpr uint32_t IDC_PAGE = 1369;
    static constexpr uint32_t IDC_NEWS_SOURCE = 1371;
    static constexpr uint32_t IDC_NEWS_TYPE = 1372;
    static constexpr uint32_t kBrowserId = 1001;
    // The mode of a plain web page: the news source and type lines are hidden.
    static constexpr int kWebPageMode = 3;
    static constexpr int kTitleBandHeight = 30;
    static constexpr int kNewsLinesHeight = 20;
    static constexpr size_t kPageByteLimit = 8 * 1024 * 1024;

    enum class PageState { Empty, Loading, Shown, Failed, Refused };

    CNewsWebShow();
    ~CNewsWebShow() override;

    // Makes the window from template `templateId` (686) owned by `parent`;
    // from then on the window owns itself.
    bool Create(uint32_t templateId, platform::ui::Window* parent);
    // A web-page window (mode 3) of the given size, centred on the screen,
    // showing the address; null when the window could not be made.
    static CNewsWebShow* OpenWebPage(platform::ui::Window* parent, std::string_view title, const std::string& address,
                                     platform::ui::Size size);
    // The article window of a news line (source 0), 90% of the screen wide
    // and 80% high, centred on its owner (none: on the screen) and shown
    // active; null when it could not be made.
    static CNewsWebShow* OpenArticle(const std::string& line, platform::ui::Window* owner = nullptr);
    void SetTitle(std::string_view gbk);
    // The article of a news line: the local page made from its article file
    // and HTML.txt (source 0; the file is fetched first when missing), or
    // its source's web page through server.ini [NEWS_URL] (source 1).
    void BuildNewsPage(const std::string& line, int source);
    const std::string& NewsLine() const { return m_strNewsLine; }
    const std::string& ArticleTitle() const { return m_strArticleTitle; }
    // Shows the page at an http or https address; any other address is refused.
    void Open(const std::string& address);

    PageState State() const { return m_State; }
    const std::string& Address() const { return m_strURL; }
    std::string TitleText() const { return ItemText(IDC_TITLE); }
    // What the page shows, without its markup (GBK).
    std::string PageText() const;

    int m_nMode = 0;  // set before Create

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void OnSize(uint32_t type, int width, int height) override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    struct PageReply;
    void ShowLocalArticle(const std::string& line);
    void ShowSourcePage(const std::string& line);
    void Navigate();
    void LayoutControls();
    void OnPageArrived();
    void OnBrowserLoaded(const std::string& address, bool loaded);
    bool ShowsWebPages() const { return m_nMode == kWebPageMode && m_wndBrowser.Exists(); }
    void ShowFailure(const std::string& text);
    void StopFetch();
    void ShowActive();

    CBitmapButton m_btnClose;
    platform::ui::StaticControl m_wndTitle;
    platform::ui::StaticControl m_wndSource;
    platform::ui::StaticControl m_wndType;
    platform::ui::RichTextView m_wndPage;
    // A web page's window shows it in the browser; a news article in m_wndPage.
    platform::web::WebBrowser m_wndBrowser;
    std::string m_strPageText;  // what the browser's page shows, once it has loaded
    std::string m_strURL;
    PageState m_State = PageState::Empty;
    // Tells the fetch of the page now shown to stop; a newer fetch gets its own.
    std::shared_ptr<std::atomic<bool>> m_pCancel;
    // Joined before the window goes: the fetch must not outlive the program's libraries.
    std::thread m_Fetch;
    uint32_t m_nRequest = 0;
    std::string m_strNewsLine;
    std::string m_strArticleTitle;
    std::string m_strArticleBody;
    std::unique_ptr<CArticleFetcher> m_pFetcher;
};

using platform::web::IsWebAddress;
// The text coding of a page: GBK when its content type or its first bytes
// name a GB character set, else UTF-8.
platform::ui::TextCoding PageCoding(std::string_view contentType, std::string_view body);
