/*
 * Keeps one shared set of view makers, built on first use so start-up registrations find it ready.
 */
#include "pages/PageViewMakers.h"

PageViewMakers& PageViewMakers::Get() {
    static PageViewMakers makers;
    return makers;
}

const PageViewMakers::Maker* PageViewMakers::PaneMaker(int type) const {
    const auto found = panes.find(type);
    return found != panes.end() && found->second ? &found->second : nullptr;
}
