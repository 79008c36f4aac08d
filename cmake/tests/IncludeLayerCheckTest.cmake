# The include check names each include of a folder the target does not link,
# and passes what it links, a borrowed header and headers outside the tree.
# Run by CTest with -DSCRATCH=<empty folder> -DCHECK=<IncludeLayerCheck.py>
# -DPYTHON=<python3>.
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/low/Low.h" "#pragma once\n")
file(WRITE "${SCRATCH}/high/High.h" "#pragma once\n#include \"low/Low.h\"\n")
file(WRITE "${SCRATCH}/high/Shared.h" "#pragma once\n")
file(WRITE "${SCRATCH}/low/Reach.cpp" [=[
#include "Low.h"
#include "low/Low.h"
#include "gtest/gtest.h"
#include "high/Shared.h"
#include "high/High.h"
#include "tools/Tool.h"
]=])
file(WRITE "${SCRATCH}/tools/Tool.h" "#pragma once\n")
file(WRITE "${SCRATCH}/folders.txt" "low low\nhigh high\n")
file(WRITE "${SCRATCH}/low.txt" "target low\nallow low\nfile low/Reach.cpp\nheaders low\nborrow high/Shared.h\n")
file(WRITE "${SCRATCH}/high.txt" "target high\nallow high low\nheaders high\n")

execute_process(COMMAND ${PYTHON} ${CHECK} ${SCRATCH} ${SCRATCH}/folders.txt ${SCRATCH}/low.txt ${SCRATCH}/low.stamp
  OUTPUT_VARIABLE printed RESULT_VARIABLE result)
if(result EQUAL 0 OR EXISTS "${SCRATCH}/low.stamp")
  message(FATAL_ERROR "an include of a folder the target does not link passed:\n${printed}")
endif()
string(REGEX MATCHALL "low/Reach.cpp:[0-9]+: [^\n]*" faults "${printed}")
set(expected
  "low/Reach.cpp:5: includes \"high/High.h\" of high, which low does not link"
  "low/Reach.cpp:6: includes \"tools/Tool.h\", which is in no library's folder")
if(NOT faults STREQUAL expected)
  message(FATAL_ERROR "the check named\n${faults}\ninstead of\n${expected}")
endif()

execute_process(COMMAND ${PYTHON} ${CHECK} ${SCRATCH} ${SCRATCH}/folders.txt ${SCRATCH}/high.txt ${SCRATCH}/high.stamp
  OUTPUT_VARIABLE printed RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${SCRATCH}/high.stamp")
  message(FATAL_ERROR "an include of a folder the target links failed:\n${printed}")
endif()
