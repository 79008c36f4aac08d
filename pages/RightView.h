#pragma once
// The right-hand panel of the tick page: the quote board over the tick list,
// the list on one page. Its keys go to the tick page above it.
#include "pages/BoardOverTicks.h"
#include "platform/ui/Window.h"

class CRightView : public platform::ui::Window {
public:
    static constexpr int kBoardHeight = 255;
    // The list's height for a client height; negative: the rows stay as they were.
    static int ListHeightOf(int height) { return height - kBoardHeight; }

    bool Create(platform::ui::Window* parent, const platform::ui::Rect& rect, CDrawGraphDoc* document);
    void SetTreeNode(CTree* node);
    CNewForm* Board() const { return m_panes.board; }
    CTikListView* TickList() const { return m_panes.list; }

protected:
    void OnSize(uint32_t type, int width, int height) override;
    void OnDestroy() override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;

private:
    void Layout(int width, int height);

    BoardOverTicks m_panes;
};
