#pragma once
// The indicators' parameter files: for each, its path below the install
// folder, the fields of a chart's result blocks it fills in file order, the
// values a missing file gives, the indicators it serves and the values its
// fields accept.
#include <cstdint>
#include <optional>
#include <vector>

class CDrawViewInfo;

// The values a field accepts (those the parameter sheet accepts); a value
// read outside them takes the field's default.
struct ValueRange {
    int32_t minimum, maximum;
};

// NOTE: this table is the indicators' one piece kept in market/ beside their
// result blocks: a chart record reads its files when it is made and reset,
// and market/ may not reach indicators/, where the rest of an indicator's
// row lives. Both layers key it by IndicatorId.
struct ParameterFileFields {
    const char* path;  // below the install folder; "": no file, the defaults alone
    std::vector<int32_t*> fields;
    std::vector<std::optional<int32_t>> constructionDefaults;
    std::vector<std::optional<int32_t>> resetDefaults;  // empty: as at construction
    std::vector<int> ids;
    std::vector<ValueRange> ranges;  // one a field
    // What the file's values need once read (none: nothing).
    void (*afterRead)(CDrawViewInfo& chart) = nullptr;
};

// Every parameter file of `chart`, its fields inside that chart.
std::vector<ParameterFileFields> IndicatorParameterFiles(CDrawViewInfo& chart);
