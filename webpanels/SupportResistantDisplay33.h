#pragma once
// The day's four resistance and four support levels of one of eight
// instruments with their descriptions, as the partner's data service gives
// them; the instrument is chosen with eight picture buttons on the left.
// NOTE: no page type, command or page layout makes this view.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/controls/BitmapButton.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"
#include "webpanels/PanelPicture.h"

class CSupportResistantDisplay33 : public platform::ui::Window {
public:
    static constexpr int kInstruments = 8;
    static constexpr uint32_t kFirstCommand = 61476;
    static constexpr int kRowHeight = 20;
    static constexpr int kTableLeft = 150;
    static constexpr int kTableTop = 35;

    // The table's cells for a table `width` wide and `height` tall.
    struct Layout {
        int levelLeft, levelRight, descriptionLeft, descriptionRight, top;
    };
    static Layout TableLayout(int width, int height);

    CSupportResistantDisplay33();
    ~CSupportResistantDisplay33() override;

    void InitView();
    // Instrument k (0 to 7) chosen, as its button does.
    void OnReturn(int k);
    std::string RequestLevels(int index) const;
    void ParseLevels(const std::string& reply);
    static size_t SplitRecord(std::string_view record, std::string& support, std::string& resistance);
    std::string GetCurrencyName() const;

    int Country() const { return m_nCountry; }
    const std::vector<std::string>& Support() const { return m_arSupport; }
    const std::vector<std::string>& Resistance() const { return m_arResistance; }
    CBitmapButton* Button(int k) const { return m_pButton[static_cast<size_t>(k)].get(); }

protected:
    int OnCreate() override;
    bool OnEraseBackground(platform::ui::DeviceContext& dc) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    void CreateButtons();
    void SelectCurrencyButton();
    void Choose(int k);
    void DrawSection(platform::ui::DeviceContext& dc, const Layout& cells, int firstRow, const char* levelTitle,
                     const char* descriptionTitle, platform::ui::ColorRef titleColor,
                     const std::vector<std::string>& rows) const;

    int m_nRowHeight = kRowHeight;
    platform::ui::Font m_fontTitle;
    platform::ui::Font m_fontText;
    std::vector<std::string> m_arSupport;
    std::vector<std::string> m_arResistance;
    std::array<std::unique_ptr<CBitmapButton>, kInstruments> m_pButton;
    int m_nCountry = -1;
    CPanelPicture m_Title{"IMAGE\\CSupportResistantDisplay33\\SupportTitle.bmp"};
};
