// The news categories and the page-turn display's article buffers, one of
// each for the process, which the tests' frames fill.
#include "cmake/TestProcessState.h"
#include "news/NewsCategoryTable.h"
#include "news/PageTurnText.h"

namespace {

const teststate::Kept kept{NewsCategoryTable(), TheNewsArticleBuffers()};

}  // namespace
