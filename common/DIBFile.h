#pragma once
// Reading a Windows bitmap file into a device-independent bitmap: the info
// header, the colour masks and table, then the pixel rows, without the
// 14-byte file header.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct BitmapFileHeader {
    uint16_t bfType;  // "BM"
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BitmapFileHeader) == 14);
static_assert(offsetof(BitmapFileHeader, bfSize) == 2);
static_assert(offsetof(BitmapFileHeader, bfOffBits) == 10);

inline constexpr uint16_t kBitmapFileType = 0x4D42;
inline constexpr uint32_t kCoreHeaderSize = 12;
inline constexpr uint32_t kInfoHeaderSize = 40;

struct DibBitmap {
    std::vector<uint8_t> bytes;  // Header, masks, colour table, pixel rows.
    int32_t width = 0;
    int32_t height = 0;  // Negative for rows stored top-down.
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colourCount = 0;  // Entries of the colour table.
    size_t colourTableOffset = 0;
    size_t pixelOffset = 0;    // Into bytes; the rows follow the colour table.
    size_t rowBytes = 0;
};

// Null for a file shorter than its headers, one that does not start with
// "BM", or headers that painting could not use. Pixel rows cut short at the
// end of the file are kept as far as they go, the rest zero bytes, when the
// file header claims the whole image.
std::optional<DibBitmap> ReadDIBFile(std::istream& file);
// The bitmap as a file again: a file header, then the bytes.
std::string WholeBitmapFile(const DibBitmap& bitmap);
