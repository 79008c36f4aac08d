/*
 * Copies stored text into a zeroed area, descrambles it there block by block and returns as many
 * bytes as were read.
 */
#include "webpanels/ScrambledBlocks.h"

#include <algorithm>
#include <cstring>

#include "market/TextScramble.h"

namespace {
constexpr size_t kBlockSize = 80;
}  // namespace

std::string UnscrambleBlocks(std::string_view stored, size_t areaSize) {
    std::string area(areaSize, '\0');
    const size_t read = std::min(stored.size(), areaSize);
    std::memcpy(area.data(), stored.data(), read);
    // NOTE: (read / 80) + 1 blocks, so a final partial block is taken too.
    const size_t blocks = read / kBlockSize + 1;
    // In an area of 2000, 200 bytes read take 3 blocks, the last filled up with zeros; with 160
    // the third lies wholly past the text and the resize below drops it.
    for (size_t block = 0; block < blocks && (block + 1) * kBlockSize <= areaSize; ++block) {
        char work[kBlockSize] = {};
        std::memcpy(work, area.data() + block * kBlockSize, kBlockSize - 1);
        UnscrambleText(work, static_cast<int>(kBlockSize));
        std::memcpy(area.data() + block * kBlockSize, work, kBlockSize);
    }
    area.resize(read);
    std::replace(area.begin(), area.end(), '\0', ' ');
    return area;
}
