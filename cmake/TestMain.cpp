// The main of every test program: pins the environment tests rely on, so a
// test program run by hand behaves as it does under CTest, and puts the
// process-wide state back after every test and suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "cmake/TestProcessState.h"

namespace teststate {
namespace {

std::vector<Take>& Registry() {
    static std::vector<Take> takes;
    return takes;
}

// A suite's state around its tests, a test's inside it.
class RestoreAfterEach : public ::testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const ::testing::TestSuite&) override { taken_.emplace_back(); }
    void OnTestStart(const ::testing::TestInfo&) override { taken_.emplace_back(); }
    void OnTestEnd(const ::testing::TestInfo&) override { PutBackLast(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { PutBackLast(); }

private:
    void PutBackLast() {
        if (taken_.empty()) return;
        taken_.back().Restore();
        taken_.pop_back();
    }
    std::vector<Snapshot> taken_;
};

}  // namespace

void Register(Take take) { Registry().push_back(std::move(take)); }

namespace {
std::vector<std::function<void()>>& ProgramEnds() {
    static std::vector<std::function<void()>> ends;
    return ends;
}
}  // namespace

void RegisterProgramEnd(std::function<void()> end) { ProgramEnds().push_back(std::move(end)); }

void RunProgramEnds() {
    for (auto it = ProgramEnds().rbegin(); it != ProgramEnds().rend(); ++it) (*it)();
}

Snapshot::Snapshot() {
    for (const Take& take : Registry()) putBacks_.push_back(take());
}

void Snapshot::Restore() const {
    for (auto it = putBacks_.rbegin(); it != putBacks_.rend(); ++it) (*it)();
}

}  // namespace teststate

int main(int argc, char** argv) {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("DEVA_SOURCE_DIR", DEVA_SOURCE_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new teststate::RestoreAfterEach);
    const int result = RUN_ALL_TESTS();
    teststate::RunProgramEnds();
    return result;
}
