#include "pages/PageViewMakers.h"

PageViewMakers& PageViewMakers::Get() {
    static PageViewMakers makers;
    return makers;
}
