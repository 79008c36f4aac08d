#pragma once
// The scroll bar of the self-painted views: every pixel comes from one skin
// bitmap of 9 x 3 square cells (columns: up, down, thumb, track of a vertical
// bar, then left, right, thumb, track of a horizontal one; rows: normal,
// hovered, pressed). It hit-tests, drags its thumb, repeats a held part and
// tells its owner with the scroll messages.
#include <cstdint>

#include "platform/ui/Window.h"

namespace platform::ui {
class Bitmap;
}

class CMyScrollBar1 : public platform::ui::Window {
public:
    // The parts, by the scroll code each sends.
    enum Part : int { kNoPart = -1, kFirstArrow = 0, kSecondArrow = 1, kTrackBefore = 2, kTrackAfter = 3, kThumb = 5 };
    static constexpr uint32_t kDelayTimer = 200;
    static constexpr uint32_t kRepeatTimer = 100;
    static constexpr uint32_t kDelayMs = 500;
    static constexpr uint32_t kRepeatMs = 100;

    struct ScrollInfo {
        int minimum = 0;
        int maximum = 100;
        int page = 0;
        int position = 0;
        int track = -1;  // -1 while no thumb drag is under way
    };
    // Where the parts lie along the bar.
    struct Layout {
        int arrow = 0;
        int thumbStart = 0;
        int thumbLength = 0;
        int length = 0;
    };

    // A hidden child of `parent` reporting to `owner` (not owned).
    bool CreateBar(platform::ui::Window* parent, platform::ui::Window* owner, bool vertical, uint32_t id);
    // The skin, not owned; the bar's thickness becomes one cell.
    void SetBitmap(const platform::ui::Bitmap* bitmap);
    void SetScrollInfo(int minimum, int maximum, int page, int position, bool redraw = true);
    void SetScrollPos(int position, bool redraw = true);
    const ScrollInfo& GetScrollInfo() const { return m_Info; }
    bool IsVertical() const { return m_bVertical; }
    int CellSize() const { return m_nCell; }

    // The layout for drawing, or for hit-testing (the thumb keeps its length
    // when the range is empty).
    Layout ComputeLayout(bool forHitTest) const;
    Part HitTest(int along) const;

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonUp(uint32_t flags, platform::ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, platform::ui::Point point) override;
    void OnMouseMove(uint32_t flags, platform::ui::Point point) override;
    void OnTimer(uint32_t id) override;

private:
    int Length() const;
    int Along(platform::ui::Point point) const { return m_bVertical ? point.y : point.x; }
    int Range() const { return m_Info.maximum - m_Info.minimum - m_Info.page + 1; }
    platform::ui::Rect PartRect(Part part) const;
    void Notify(int code, int position) const;
    void RepeatStep();
    void DrawCell(platform::ui::DeviceContext& dc, int column, int row, const platform::ui::Rect& target) const;
    void DrawTrack(platform::ui::DeviceContext& dc, const platform::ui::Rect& target) const;
    void DrawThumb(platform::ui::DeviceContext& dc, const platform::ui::Rect& target, int row) const;
    int LookOf(Part part) const;

    const platform::ui::Bitmap* m_pBitmap = nullptr;  // Not owned: the view's.
    platform::ui::Window* m_pOwner = nullptr;          // Not owned.
    bool m_bVertical = true;
    int m_nCell = 10;
    ScrollInfo m_Info;
    bool m_bDragging = false;
    int m_nDragOrigin = 0;
    int m_nDragStart = 0;
    Part m_nClicked = kNoPart;
    bool m_bRepeating = false;
    bool m_bPaused = false;
    Part m_nHovered = kNoPart;
    // The pointer as the last press or move had it; the capture keeps it
    // current while a part is held.
    platform::ui::Point m_LastPoint;
};
