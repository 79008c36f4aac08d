#pragma once
// A column header: titled items side by side, each of its own width, shown
// in an order of their own. Dragging a divider sizes the item left of it; a
// click on an item reaches the parent as HDN_ITEMCLICK, a double click as
// HDN_ITEMDBLCLICK, the end of a sizing as HDN_ENDTRACK.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"

namespace platform::ui {

inline constexpr uint32_t HDF_LEFT = 0x0000;
inline constexpr uint32_t HDF_RIGHT = 0x0001;
inline constexpr uint32_t HDF_CENTER = 0x0002;
inline constexpr uint32_t HDF_JUSTIFYMASK = 0x0003;
inline constexpr uint32_t HDF_IMAGE = 0x0800;
inline constexpr uint32_t HDF_BITMAP = 0x2000;
inline constexpr uint32_t HDF_STRING = 0x4000;
inline constexpr uint32_t HDF_OWNERDRAW = 0x8000;

inline constexpr uint32_t HDM_LAYOUT = 0x1205;
inline constexpr uint32_t HDM_SETIMAGELIST = 0x1208;

inline constexpr uint32_t HDN_ITEMCLICK = 0xFED4;
inline constexpr uint32_t HDN_ITEMDBLCLICK = 0xFED3;
inline constexpr uint32_t HDN_ENDTRACK = 0xFECE;

struct HeaderItem {
    int width = 0;
    std::string text;  // GBK
    uint32_t format = HDF_LEFT | HDF_STRING;
    std::optional<Bitmap> bitmap;  // shown with HDF_BITMAP
    int image = 0;                 // an index into the image list
};

// HDM_LAYOUT's lParam: the header takes its place at the top of `area`,
// returned in `placement`, and the area loses it.
struct HeaderLayout {
    Rect area;
    Rect placement;
};

class HeaderCtrl : public Control {
public:
    // The item goes at `index` (the count or beyond appends); its index.
    int InsertItem(int index, const HeaderItem& item);
    bool DeleteItem(int index);
    int GetItemCount() const;
    std::optional<HeaderItem> GetItem(int index) const;
    bool SetItem(int index, const HeaderItem& item);
    // Display positions to item indexes: order[position] = index.
    int OrderToIndex(int order) const;
    std::vector<int> GetOrderArray() const { return order_; }
    bool SetOrderArray(const std::vector<int>& order);
    Rect GetItemRect(int index) const;
    // The item under the client point; -1 for none.
    int HitTest(Point point) const;
    // Sends HDM_SETIMAGELIST; the images stay the caller's.
    void SetImageList(const std::vector<Bitmap>* images);
    const std::vector<Bitmap>* GetImageList() const { return images_; }
    // Sends HDM_LAYOUT over the area; the header's place in it.
    Rect Layout(Rect& area);
    // The item of the last HDN_ITEMCLICK or HDN_ITEMDBLCLICK.
    int NotifiedItem() const { return notified_; }

protected:
    void OnPaint(DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, Point point) override;
    void OnMouseMove(uint32_t flags, Point point) override;
    void OnLButtonUp(uint32_t flags, Point point) override;
    void OnLButtonDblClk(uint32_t flags, Point point) override;
    LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override;

private:
    // The item whose right edge is within reach of x; -1 for none.
    int DividerAt(int x) const;
    void NotifyItem(uint32_t code, int item);

    std::vector<HeaderItem> items_;
    std::vector<int> order_;
    const std::vector<Bitmap>* images_ = nullptr;  // Not owned.
    int sizing_ = -1;
    int pressed_ = -1;
    int notified_ = -1;
};

}  // namespace platform::ui
