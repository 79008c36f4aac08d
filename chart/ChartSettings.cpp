/*
 * Defines the program-wide chart switches and colours, each with the value it holds until
 * something else sets it.
 */
#include "chart/ChartSettings.h"

int g_nBarStyle = 0;
int g_bShowMA = 1;
int g_bShowSubPanes = 1;

int g_nSkinType = 0;
int g_bManualDisplayCount = 1;
int g_bDefaultPrint = 1;
platform::ui::ColorRef g_crChartBack = platform::ui::Rgb(0, 77, 155);
platform::ui::ColorRef g_crChartGrid = platform::ui::Rgb(66, 66, 6);
platform::ui::ColorRef g_crScaleText = platform::ui::Rgb(255, 255, 255);
