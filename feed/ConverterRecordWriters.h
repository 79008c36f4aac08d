#pragma once
// The writers the converter hands its goods-text, bulletin and Hong Kong
// records to, as the start-up plugs them in.
#include "feed/FeedConverter.h"

ConverterRecordHandlers StandardRecordHandlers();
