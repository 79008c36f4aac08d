# The unity batch check names every name two files of a batch keep to
# themselves, and only those. Run by CTest with -DSCRATCH=<empty folder>
# -DCHECK=<UnityBatchCheck.py> -DPYTHON=<python3>.
file(REMOVE_RECURSE "${SCRATCH}")
# The first file's names: functions, a constant, a type and an alias in an
# anonymous namespace, and a static function.
file(WRITE "${SCRATCH}/first.cpp" [=[
#include <string>
namespace {
constexpr int kBarWidth = 4;
struct Cell { int width; };
using Cells = int;
int Width(int units) { return units * kBarWidth; }
[[gnu::target("avx2")]] void Sum(float* values) { values[0] = 0; }
}  // namespace
static std::string Label(const char* text) { return text; }
namespace deva {
int Shared() { return 1; }
}
]=])
# The second file's: the same function name with other parameters (the
# overload the compiler takes silently), the same constant and static, a
# name of the first file's inside a body or a class, which is no clash, nor
# is an attribute's name.
file(WRITE "${SCRATCH}/second.cpp" [=[
namespace {
constexpr double kBarWidth = 4.5;
double Width(double units) { return units; }
[[gnu::target("avx2"), gnu::always_inline]] inline void Add(int* values) { values[0] = 1; }
class Painter {
  static int Cell() { return 0; }
  int Cells = 2;
};
}  // namespace
static const char* Label(int id) { return "x"; }
namespace deva {
int Shared(int);
}
int Run() { int Cell = 1; return Cell; }
]=])
# A file in another batch with the same names is no clash either.
file(WRITE "${SCRATCH}/other.cpp" "namespace { int Width(int u) { return u; } }\n")
file(WRITE "${SCRATCH}/lib.dir/Unity/unity_0_cxx.cxx"
  "#include \"${SCRATCH}/first.cpp\"\n#include \"${SCRATCH}/second.cpp\"\n")
file(WRITE "${SCRATCH}/lib.dir/Unity/unity_1_cxx.cxx" "#include \"${SCRATCH}/other.cpp\"\n")

execute_process(COMMAND "${PYTHON}" "${CHECK}" "${SCRATCH}/lib.dir/Unity" OUTPUT_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the check ended with ${result}, expected 1:\n${output}")
endif()
string(REGEX MATCHALL ": ([A-Za-z]+) is defined by both [^\n]*first.cpp and [^\n]*second.cpp" lines "${output}")
set(found "")
foreach(line ${lines})
  string(REGEX REPLACE "^: ([A-Za-z]+) .*" "\\1" name "${line}")
  list(APPEND found ${name})
endforeach()
list(SORT found)
if(NOT found STREQUAL "Label;Width;kBarWidth")
  message(FATAL_ERROR "the check named '${found}', expected 'Label;Width;kBarWidth':\n${output}")
endif()
if(output MATCHES "other.cpp")
  message(FATAL_ERROR "the check paired files of different batches:\n${output}")
endif()
