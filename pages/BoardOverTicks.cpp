/*
 * Builds a quote board and a tick list as the two panes of one stacked splitter and keeps plain
 * pointers to them. Create comes first; Bind then gives both panes the same node, and Move fits
 * the splitter to a new client size. The methods pass over a pane that was not made.
 */
#include "pages/BoardOverTicks.h"

#include <memory>

#include "pages/DrawGraphDoc.h"
#include "pages/NewForm.h"
#include "pages/TikListView.h"
#include "platform/ui/Splitter.h"

using namespace platform::ui;

namespace {

constexpr int kSplitterBar = 4;

// The unique_ptr frees the view when its window cannot be made; after release the view is deleted
// with its window.
template <class View>
View* MakePane(Window* splitter, CDrawGraphDoc* document) {
    auto view = std::make_unique<View>();
    view->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!view->Create(splitter, Rect{0, 0, 1, 1}, WS_CHILD | WS_VISIBLE)) return nullptr;
    View* made = view.release();
    if (document) document->AddView(*made);
    return made;
}

}  // namespace

bool BoardOverTicks::Create(Window& owner, const Rect& rect, CDrawGraphDoc* doc) {
    auto made = std::make_unique<Splitter>(SplitDirection::Stacked);
    made->SetLifetime(Window::Lifetime::DeletedWithWindow);
    if (!made->Create(&owner, Rect{-2, -2, rect.Width() + 2, rect.Height() + 2}, WS_CHILD | WS_VISIBLE)) return false;
    splitter = made.release();
    splitter->SetBarWidth(kSplitterBar);
    document = doc;
    board = MakePane<CNewForm>(splitter, doc);
    if (board) board->SetAttached(doc != nullptr);
    list = MakePane<CTikListView>(splitter, doc);
    return board && list;
}

// Has to run while the panes' windows exist, because their handles are read from objects deleted
// with those windows.
void BoardOverTicks::Forget() {
    if (!document) return;
    if (board) document->RemoveView(board->Handle());
    if (list) document->RemoveView(list->Handle());
}

void BoardOverTicks::Bind(CTree* node) {
    if (!node) return;
    if (board) board->BindPane(PaneBinding(*node));
    if (list) list->BindPane(PaneBinding(*node));
}

bool BoardOverTicks::Move(int width, int height) {
    if (!splitter) return false;
    // The splitter's border lies outside the view.
    splitter->Move(Rect{-2, -2, width + 2, height + 2});
    return splitter->PaneCount() == 2;
}
