#include "indicators/VolumeFormulas.h"

#include "indicators/MovingAverage.h"

void CalculateVOLUME(const BarSeries* bars, INDEX_LINES<2>* block) {
    for (INDEX_LINE& line : block->m_Line) CalculateMAL(bars, &line, false, AVERAGE_VOLUME);
}
