#pragma once
// The Hong Kong screen's pane 3: the tick pane. The trades of one instrument
// as the feed reports them, one row each with its time, flag, price and
// volume, newest at the bottom; the list scrolls to its end as it grows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/controls/MyScrollBar1.h"
#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"
#include "platform/ui/Bitmap.h"

class CTree;

struct HK_TICK_ROW {
    char time[10];
    char flag;
    float price;
    int32_t volume;
};

// A tick's volume as the pane shows it: K from 5 digits, M from 7, B from 10.
std::string TickVolumeText(int32_t volume);

class CSubKelmView3 : public CKelmPane {
public:
    static constexpr uint32_t kScrollBarId = 1;
    static constexpr int kScrollBarWidth = 16;

    void SetTreeNode(CTree* node);
    // A trade of no volume is left out.
    void AddTick(const char* time, char flag, float price, int32_t volume);
    // The page's tick font height for a pane `width` pixels wide.
    void AdjustFonts(int width);

    const std::string& Code() const { return m_strCode; }
    const std::vector<HK_TICK_ROW>& Ticks() const { return m_Ticks; }
    int ScrollPosition() const { return m_nScrollY; }
    int RowHeight() const { return m_nRowHeight; }
    bool IsScrollBarShown() const { return m_bBarShown; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

private:
    struct Columns {
        int timeRight;
        int flagRight;
        int priceRight;
        int volumeLeft;
        int volumeRight;
    };
    Columns ColumnsOf(platform::ui::DeviceContext& dc, int width) const;
    void PlaceScroll(int height);
    void DrawRow(platform::ui::DeviceContext& dc, const Columns& columns, size_t row, int width) const;
    void OnVScroll(int code, int position);
    void ScrollTo(int position);

    std::string m_strCode;
    std::vector<HK_TICK_ROW> m_Ticks;
    size_t m_nRowsAtLastScroll = 0;
    int m_nListHeight = 0;
    int m_nRowHeight = 0;
    int m_nScrollY = 0;
    bool m_bBarShown = false;
    CMyScrollBar1 m_wndBar;
    std::optional<platform::ui::Bitmap> m_BarSkin;
};
