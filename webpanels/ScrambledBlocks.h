#pragma once
// The panels' stored text: a run of 80-byte scrambled blocks (the last one
// may be short). Each block's first 79 bytes are descrambled into 79 bytes
// and a terminator; the zero bytes among those read then become blanks, so
// the blocks join into one text.
#include <string>
#include <string_view>

// `stored` cut to `areaSize` bytes is read into an area of that size; only
// blocks that lie wholly within the area are descrambled.
std::string UnscrambleBlocks(std::string_view stored, size_t areaSize);
