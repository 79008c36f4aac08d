// Prints this core's store loop figure (CoreProbe.h): scripts/bench.sh runs
// it pinned to each candidate core to choose one, and again after each program.
#include <cstdio>

#include "bench/CoreProbe.h"

int main() {
    const coreprobe::Figure figure = coreprobe::Probe();
    std::printf("%.3f (a step %.2f ns, a division %.2f ns)\n", figure.ratio, figure.stepNs, figure.divisionNs);
    return 0;
}
