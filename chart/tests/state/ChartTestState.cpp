// The program-wide chart settings and services the tests change. A service
// hook a fixture set captures that fixture, so it must not outlive the test.
#include "chart/ChartSettings.h"
#include "chart/DrawGraphView.h"
#include "chart/TrainingMode.h"
#include "cmake/TestProcessState.h"

namespace {

const teststate::Kept kept{g_nBarStyle,           g_bShowMA,     g_bShowSubPanes, g_nSkinType,
                           g_bManualDisplayCount, g_crChartBack, g_crChartGrid,   g_crScaleText,
                           TheChartServices(),    g_bDefaultPrint, g_bTrainMode,  g_pTrainView};

}  // namespace
