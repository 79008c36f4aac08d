// The chart records' parameter files: registered as the program's start-up
// registers them, so that a record a test makes reads them; a test that takes
// the link away gets it back after it.
#include "cmake/TestProcessState.h"
#include "indicators/IndicatorParameterRows.h"

namespace {

const bool kRegistered = (RegisterIndicatorParameterFiles(), true);

const teststate::Custom kept{[] {
    const ParameterFileTable table = RegisteredIndicatorParameterFiles();
    return teststate::PutBack([table] { SetIndicatorParameterFiles(table); });
}};

}  // namespace
