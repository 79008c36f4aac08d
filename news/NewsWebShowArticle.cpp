// The article window's article mode: the local page built from the article
// file and the page template, or the source's page by its address template.
#include <cstdio>
#include <cstdlib>

#include "common/LogWriters.h"
#include "news/NewsArticleDownload.h"
#include "news/NewsArticlePage.h"
#include "news/NewsTitleRules.h"
#include "news/NewsWebShow.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

using namespace platform::ui;

namespace {

// BuildNewsPage ignores a line of fewer bytes than this, and the title, m_strNewsLine and the page
// stay as they were.
constexpr size_t kShortestNewsLine = 24;
constexpr int kNewsLogKind = 2;

}  // namespace

void CNewsWebShow::BuildNewsPage(const std::string& line, int source) {
    if (line.size() < kShortestNewsLine) return;
    m_strNewsLine = line;
    const size_t blank = line.find(' ');
    // The title is what follows the first run of blanks: "123  Gold up" gives "Gold up". A line
    // without a blank, or with nothing but blanks after it, gives an empty title; npos is caught
    // below because substr would throw on it.
    const size_t start = blank == std::string::npos ? line.size() : line.find_first_not_of(' ', blank);
    const std::string title = start == std::string::npos ? std::string() : line.substr(start);
    SetTitle(title);
    if (source == 1)
        ShowSourcePage(line);
    else
        ShowLocalArticle(line);
}

void CNewsWebShow::ShowSourcePage(const std::string& line) {
    const std::string url = NewsSourceAddress(line, [](const std::string& key) {
        return platform::ProfileGetString("SERVER.INI", "NEWS_URL", key, "", 1024);
    });
    // An empty address opens nothing, so the page stays as it was under the new title.
    if (!url.empty()) Open(url);
}

void CNewsWebShow::ShowLocalArticle(const std::string& line) {
    const std::string id = line.substr(0, kNewsIdLength);
    const std::optional<std::string> name = ArticleFileName(id);
    // The name has to pass before a path is made from it; otherwise the line is only logged and
    // nothing is fetched.
    if (!name) {
        WriteDownLoadLog("CNewsWebShow: 新闻编号不合规: " + id + "\r\n");
        return;
    }
    WriteNewsLog("ID:" + id + ",TITLE:" + Text() + ",File:" + id + ".N", kNewsLogKind);
    const std::string path = ArticleLocalPath(*name);
    if (!platform::FileExists(path)) {
        // The file comes from the worker; the page is built when it is there.
        if (!m_pFetcher) m_pFetcher = std::make_unique<CArticleFetcher>();
        // The line is captured by value and compared when the fetch ends: by then the window may
        // have gone on to another line, and the late file must not replace its page. Once the file
        // is stored, the same method runs again and finds it.
        m_pFetcher->Request(*name, [this, line](const std::string&, bool stored) {
            if (line != m_strNewsLine) return;
            if (stored) {
                ShowLocalArticle(line);
                return;
            }
            // The page says it where the article would have been.
            m_State = PageState::Failed;
            ShowFailure(kArticleDownloadFailed);
        });
        return;
    }
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) return;
    const std::string pageTemplate = platform::ReadWholeFile("HTML.txt").value_or("<BODY>\r\n~~~~</BODY>\r\n");
    const std::string background = platform::InstallPath("IMAGE\\textbg_1X70.png").string();
    const NewsArticlePage page = BuildArticlePage(ArticleLines(*bytes), pageTemplate, line, background);
    // The file is written before any member changes, so a failed write leaves the former title,
    // body, address and state together. The name is fixed, so each article overwrites the one
    // before; the view takes its markup from memory.
    if (!platform::WriteWholeFile(platform::InstallPath("NEWS\\Local.HTML").string(), page.html)) return;
    m_strArticleTitle = page.title;
    m_strArticleBody = page.body;
    m_strURL = platform::InstallPath("NEWS\\Local.HTML").string();
    m_wndPage.SetHtml(page.html, TextCoding::Gbk);
    m_State = PageState::Shown;
}
