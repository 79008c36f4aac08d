#pragma once
// The article view of the information page: the picked title's date in a
// box, its title underlined and its body wrapped to the pane, white on
// black, scrolled by a skinned bar and the wheel. A missing article file is
// fetched by a worker and shown when it arrives; when it cannot be fetched
// the view says so where the article would be.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls/MyScrollBar1.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

class CArticleFetcher;

// "MM月DD日 hh:mm" of a news id's month, day, hour and minute.
std::string NewsDateBoxText(std::string_view id);

class CNewsContent : public platform::ui::Window {
public:
    static constexpr uint32_t WM_SHOW_NEWS = 0x1533;
    static constexpr uint32_t kVertBarId = 115;
    static constexpr uint32_t kBarSkin = 616;

    CNewsContent();
    ~CNewsContent() override;

    // Shows the article of `id`; 1 when shown now, 0 when the id is not one
    // or its file is being fetched (it is shown when it arrives).
    int ShowNews(const std::string& id);
    // Reads the title and the body of an article file; the body's length,
    // 0 when the file cannot be read (the texts are then left as they were).
    int LoadArticle(const std::string& path);

    const std::string& Id() const { return m_strId; }
    const std::string& Title() const { return m_strNewsTitle; }
    const std::string& Body() const { return m_strBody; }
    const std::string& DateText() const { return m_strDate; }
    // What the view says in place of an article (empty while it shows one).
    const std::string& Notice() const { return m_strNotice; }
    int ContentHeight() const { return m_nContentHeight; }
    int ScrollY() const { return m_nScrollY; }
    CMyScrollBar1& VerticalBar() { return m_wndVertBar; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnMouseWheel(uint32_t flags, int delta, platform::ui::Point screenPoint) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    bool ShowStored(const std::string& id);
    void ShowNotice(const std::string& text);
    void PaintNotice(platform::ui::DeviceContext& dc, int right);
    void OnArticleFetched(const std::string& fileName, bool stored);
    void OnVScroll(int code, int position);
    void UpdateBarRange();

    std::string m_strId;
    std::string m_strWanted;  // the id last asked for while its file is fetched
    std::string m_strBody;
    std::string m_strNewsTitle;
    std::string m_strDate;
    std::string m_strNotice;
    platform::ui::Font m_fontTitle;
    platform::ui::Font m_fontDate;
    platform::ui::Font m_fontBody;
    platform::ui::ColorRef m_crTitle = 0x00C2FF;
    platform::ui::ColorRef m_crDate = 0xFFFFFF;
    platform::ui::ColorRef m_crBody = 0xFFFFFF;
    int m_nLineStep = 19;
    int m_nContentHeight = 0;
    int m_nScrollY = 0;
    CMyScrollBar1 m_wndVertBar;
    std::optional<platform::ui::Bitmap> m_BarSkin;
    std::unique_ptr<CArticleFetcher> m_pFetcher;
};
