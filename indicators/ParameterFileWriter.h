#pragma once
// Writing an indicator's parameter file from the sheet's values, and reading
// its shipped defaults from exp\default.
#include <cstdint>
#include <optional>
#include <vector>

#include "market/DrawViewInfo.h"

// Writes the values as 32-bit little-endian integers in file order. The exp
// folder is made when missing, and then one line is appended to Log.txt.
// False when the file could not be written.
bool WriteParameterFile(const IndicatorParameterFile& file, const std::vector<int32_t>& values);
// The values of the file's shipped defaults, as many as the file holds and
// the layout reads; none when the default file cannot be read.
std::optional<std::vector<int32_t>> ReadDefaultParameters(const IndicatorParameterFile& file);
