#pragma once
// The information page: a fixed grid of panes in static splitters whose
// thin dark bars cannot be dragged. A page whose root is of view type
// `Information` is the compact title list beside the article view; a pane
// of that type inside another page is a two-by-two grid of blank panes.
#include "pages/BlankView.h"
#include "platform/ui/Splitter.h"

class CTree;
class CDrawGraphDoc;
class CNewsView33;
class CNewsContent;

class CInformSplitter : public platform::ui::Splitter {
public:
    static constexpr int kBarWidth = 3;
    static constexpr platform::ui::ColorRef kBarColor = 0x3C3C3C;
    explicit CInformSplitter(platform::ui::SplitDirection direction) : Splitter(direction) {}

protected:
    int OnCreate() override;
};

class CInformView : public CBlankView {
public:
    static constexpr int kTopRow = 385;
    static constexpr int kLeftColumn = 735;
    static constexpr int kMinimum = 100;
    // What the information page's article keeps beside a narrowed title list.
    static constexpr int kArticleRoom = 320;

    CInformSplitter* Outer() const { return m_pOuter; }
    CInformSplitter* Inner(int row) const { return row == 0 ? m_pTop : m_pBottom; }

protected:
    int OnCreate() override;
    void OnSize(uint32_t type, int width, int height) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;

private:
    void ApplySizes(int width, int height);

    CInformSplitter* m_pOuter = nullptr;   // Not owned: deleted with its window.
    CInformSplitter* m_pTop = nullptr;     // Not owned.
    CInformSplitter* m_pBottom = nullptr;  // Not owned.
};

// The compact title list's width on an information page `width` wide: 735
// where the article keeps kArticleRoom beside it; narrower, the list gives
// up width down to its search bar's end, and below that the article keeps
// kMinimum.
int InformTitleListWidth(int width);

// The page of an `Information` root in `parent` over `rect`: the compact
// title list (735 wide where there is room) beside the article view, the
// two sized again as the page is. The root takes the news
// model's templates when it has none; without a model the views stay
// unbound. Null when the splitter could not be made.
platform::ui::Window* CreateInformWnd(CTree& root, CDrawGraphDoc* document, platform::ui::Window* parent,
                                      const platform::ui::Rect& rect);
// An `Information` pane inside a page.
CInformView* MakeInformView(CTree& node, CTree& root, platform::ui::Window* parent, const platform::ui::Rect& rect);
