#pragma once
// The Hong Kong screen's pane 7: the linked-code grid. It lists the
// securities the goods tables link to the shown instrument, column after
// column under a caption, and scrolls sideways when the columns do not fit.
// A click makes an item the screen's second code, a double click shows it on
// the whole screen, and the tip names the item under the pointer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/controls/MyToolTipCtrl.h"
#include "feed/HongKongRecords.h"
#include "hkscreen/KelmPane.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/WindowHandle.h"

class CTree;
class CMyScrollBar1;

// Where the grid's cells lie for a client size and the size of the sample
// item "00001 P".
struct KelmGridLayout {
    static constexpr int kCaptionHeight = 16;

    int contentWidth = 0;
    int rowsHeight = 0;
    int rowHeight = 0;
    int cellWidth = 0;
    int rows = 0;
    int visibleColumns = 0;
    int columnsNeeded = 0;
    // The scrolled size the layout asks for; false leaves the sizes as they are.
    bool setsScrollSize = false;
    platform::ui::Size scrollSize;

    static KelmGridLayout Compute(platform::ui::Size client, platform::ui::Size sample, int itemCount);
    // The item at a point of the content (logical coordinates); -1 for none.
    int HitTest(platform::ui::Point logical, int itemCount) const;
    platform::ui::Rect CellRect(int index) const;
    // Column lines: 1 up to the larger of the visible and the needed columns.
    int ColumnLineCount() const { return visibleColumns > columnsNeeded ? visibleColumns : columnsNeeded; }
};

class CSubKelmView7 : public CKelmPane {
public:
    static constexpr const char* kSampleItem = "00001 P";

    CSubKelmView7();
    ~CSubKelmView7() override;

    void SetTreeNode(CTree* node, platform::ui::Window* owner);
    void SetCodeList(const char* text, int count);

    const std::vector<std::string>& Items() const { return m_Items; }
    const std::string& Name() const { return m_strName; }
    const std::string& Code() const { return m_strCode; }
    int SelectedIndex() const { return m_nSelected; }
    const KelmGridLayout& Layout() const { return m_Layout; }
    platform::ui::Size ScrollSize() const { return m_ScrollSize; }
    int ScrollPosition() const { return m_nScrollX; }
    // The item under a client point; -1 for none.
    int HitTest(platform::ui::Point client) const;
    const CMyToolTipCtrl& Tip() const { return m_ToolTip; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnMouseLeave() override;
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam, platform::ui::LParam lParam) override;

private:
    // The client area less the strip of a shown scroll bar.
    platform::ui::Rect ViewRect() const;
    void OnHScroll(int code, int position);
    void SetScrollSizes(platform::ui::Size size);
    void ScrollTo(int position);
    void DrawCaption(platform::ui::DeviceContext& dc, int right, int shift);
    void ShowTip(int index, platform::ui::Point point);

    std::string m_strName;
    std::string m_strCode;
    std::vector<std::string> m_Items;
    CMyToolTipCtrl m_ToolTip;
    CTree* m_pNode = nullptr;                   // Not owned.
    platform::ui::WindowHandle m_Owner;
    KelmGridLayout m_Layout;
    int m_nSelected = 0;
    platform::ui::Size m_ScrollSize{10, 10};
    int m_nScrollX = 0;
    std::unique_ptr<CMyScrollBar1> m_pHorzBar;
    std::optional<platform::ui::Bitmap> m_BarSkin;
};
