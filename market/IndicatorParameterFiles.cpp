/*
 * Holds the registered table function in a function-local atomic, so a read before any
 * registration gives null, whatever the start-up order.
 */
#include "market/IndicatorParameterFiles.h"

#include <atomic>

namespace {

std::atomic<ParameterFileTable>& Registered() {
    static std::atomic<ParameterFileTable> table{nullptr};
    return table;
}

}  // namespace

void SetIndicatorParameterFiles(ParameterFileTable table) { Registered().store(table); }

ParameterFileTable RegisteredIndicatorParameterFiles() { return Registered().load(); }
