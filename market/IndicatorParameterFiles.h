#pragma once
// The indicators' parameter files: for each, its path below the install
// folder, the fields of a chart's result blocks it fills in file order, the
// values a missing file gives, the indicators it serves and the values its
// fields accept; and the link through which the chart record reaches them.
#include <cstdint>
#include <optional>
#include <vector>

class CDrawViewInfo;

// The values a field accepts (those the parameter sheet accepts); a value
// read outside them takes the field's default.
struct ValueRange {
    int32_t minimum, maximum;
};

// One indicator's parameter file; the indicator's row (indicators/) gives it.
struct ParameterFileFields {
    const char* path;  // below the install folder; "": no file, the defaults alone
    std::vector<int32_t*> fields;
    std::vector<std::optional<int32_t>> constructionDefaults;
    std::vector<std::optional<int32_t>> resetDefaults;  // empty: as at construction
    std::vector<int> ids;
    std::vector<ValueRange> ranges;  // one a field
    // NOTE: the values the install ships in the file and in exp\default\ (the
    // sheet's restore), which a new install's charts show; they may differ from
    // the defaults of a missing file, which are the record's own.
    std::vector<int32_t> shipped;
    // What the file's values need once read (none: nothing).
    void (*afterRead)(CDrawViewInfo& chart) = nullptr;
};

// Every parameter file of `chart`, its fields inside that chart.
using ParameterFileTable = std::vector<ParameterFileFields> (*)(CDrawViewInfo& chart);

// NOTE: a chart record reads its files when it is made and reset, and
// market/ may not reach indicators/, where each indicator's row names its
// file: the program's start-up registers the indicators' table here (a
// function of that layer, not owned). A record made while none is
// registered reads no file and keeps its blocks' own zeros.
void SetIndicatorParameterFiles(ParameterFileTable table);
ParameterFileTable RegisteredIndicatorParameterFiles();
