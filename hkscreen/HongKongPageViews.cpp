/*
 * Fills the page makers' table with two lambdas that pass a page node, its parent window and its
 * rectangle on to the pane makers.
 */
#include "hkscreen/HongKongPageViews.h"

#include "pages/PageViewType.h"
#include "hkscreen/DlsFromView.h"
#include "hkscreen/KelmView.h"
#include "pages/PageViewMakers.h"

using namespace platform::ui;

void RegisterHongKongPageViews(const std::vector<std::string>* brokers) {
    PageViewMakers& makers = PageViewMakers::Get();
    makers.panes[PageViewType::HongKongScreen] = [](CTree& node, CTree&, CDrawGraphDoc*, Window* parent, const Rect& rect) {
        return MakeKelmView(node, parent, rect);
    };
    // Copies the pointer, not the list, so a form made later gets the list as it then stands.
    makers.panes[PageViewType::TeletextForm] = [brokers](CTree& node, CTree&, CDrawGraphDoc*, Window* parent,
                                                         const Rect& rect) {
        return MakeDlsFromView(node, brokers, parent, rect);
    };
}
