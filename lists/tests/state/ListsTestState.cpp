// The quote grid's and the chart's services the tests set; a hook a fixture
// set captures that fixture, so it must not outlive the test.
#include "chart/ViewServices.h"
#include "cmake/TestProcessState.h"
#include "lists/MyStockView.h"

namespace {

const teststate::Kept kept{TheQuoteListServices(), TheChartServices(), TheCurrentInstrument()};

}  // namespace
