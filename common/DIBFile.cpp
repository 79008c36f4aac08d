#include "common/DIBFile.h"

#include <limits>
#include <utility>

namespace {
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;
// NOTE: far above any screen's picture; a header claiming more is not read,
// so that a lying header cannot make us reserve the memory it names.
constexpr uint64_t kMaxImageBytes = uint64_t(1) << 28;

uint16_t ReadUint16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
uint32_t ReadUint32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool IsKnownBitCount(uint16_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

struct Layout {
    DibBitmap bitmap;
    uint32_t headerSize = 0;
    uint64_t imageBytes = 0;
    size_t tableEntryBytes = 0;
};

// The fields painting relies on, read from the header at the front of `dib`
// (the file after its 14-byte header); false when they cannot be painted.
bool ReadHeader(const std::vector<uint8_t>& dib, Layout& layout) {
    if (dib.size() < 4) return false;
    const uint32_t headerSize = ReadUint32(dib.data());
    if (headerSize > dib.size()) return false;
    DibBitmap& bitmap = layout.bitmap;
    uint16_t planes;
    uint32_t coloursUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        bitmap.width = ReadUint16(dib.data() + 4);
        bitmap.height = ReadUint16(dib.data() + 6);
        planes = ReadUint16(dib.data() + 8);
        bitmap.bitCount = ReadUint16(dib.data() + 10);
        layout.tableEntryBytes = 3;
    } else if (headerSize >= kInfoHeaderSize) {
        bitmap.width = static_cast<int32_t>(ReadUint32(dib.data() + 4));
        bitmap.height = static_cast<int32_t>(ReadUint32(dib.data() + 8));
        planes = ReadUint16(dib.data() + 12);
        bitmap.bitCount = ReadUint16(dib.data() + 14);
        bitmap.compression = ReadUint32(dib.data() + 16);
        coloursUsed = ReadUint32(dib.data() + 32);
        layout.tableEntryBytes = 4;
    } else {
        return false;
    }
    if (bitmap.width <= 0 || bitmap.height == 0 || bitmap.height == std::numeric_limits<int32_t>::min()) return false;
    if (planes != 1 || !IsKnownBitCount(bitmap.bitCount)) return false;
    const bool bitFields = bitmap.compression == kBitFields && (bitmap.bitCount == 16 || bitmap.bitCount == 32);
    if (bitmap.compression != kUncompressed && !bitFields) return false;

    const uint32_t fullTable = bitmap.bitCount <= 8 ? 1u << bitmap.bitCount : 0;
    if (bitmap.bitCount <= 8 && coloursUsed > fullTable) return false;
    bitmap.colourCount = coloursUsed != 0 ? coloursUsed : fullTable;
    const uint64_t masks = bitFields && headerSize == kInfoHeaderSize ? 12 : 0;
    const uint64_t tableOffset = headerSize + masks;
    const uint64_t pixelOffset = tableOffset + uint64_t(bitmap.colourCount) * layout.tableEntryBytes;
    if (pixelOffset > dib.size()) return false;

    const uint64_t rowBytes = (uint64_t(bitmap.width) * bitmap.bitCount + 31) / 32 * 4;
    const uint64_t rows = bitmap.height < 0 ? uint64_t(-int64_t(bitmap.height)) : uint64_t(bitmap.height);
    if (rows > kMaxImageBytes / rowBytes) return false;
    layout.headerSize = headerSize;
    layout.imageBytes = rowBytes * rows;
    bitmap.colourTableOffset = static_cast<size_t>(tableOffset);
    bitmap.pixelOffset = static_cast<size_t>(pixelOffset);
    bitmap.rowBytes = static_cast<size_t>(rowBytes);
    return true;
}

std::optional<uint64_t> StreamLength(std::istream& file) {
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(0, std::ios::beg);
    if (!file || end < 0) return std::nullopt;
    return static_cast<uint64_t>(end);
}
}  // namespace

std::optional<DibBitmap> ReadDIBFile(std::istream& file) {
    const std::optional<uint64_t> length = StreamLength(file);
    if (!length || *length < sizeof(BitmapFileHeader) || *length > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    uint8_t headerBytes[sizeof(BitmapFileHeader)];
    if (!file.read(reinterpret_cast<char*>(headerBytes), sizeof headerBytes)) return std::nullopt;
    if (ReadUint16(headerBytes) != kBitmapFileType) return std::nullopt;
    const uint32_t pixelFileOffset = ReadUint32(headerBytes + offsetof(BitmapFileHeader, bfOffBits));
    const uint32_t claimedFileSize = ReadUint32(headerBytes + offsetof(BitmapFileHeader, bfSize));

    std::vector<uint8_t> dib(static_cast<size_t>(*length - sizeof headerBytes), 0);
    if (!file.read(reinterpret_cast<char*>(dib.data()), static_cast<std::streamsize>(dib.size())))
        return std::nullopt;

    Layout layout;
    if (!ReadHeader(dib, layout)) return std::nullopt;
    DibBitmap& bitmap = layout.bitmap;
    // The rows sit at bfOffBits when it is given; a gap before them is closed
    // so that the rows follow the colour table, where painting looks for them.
    uint64_t rowsStart = bitmap.pixelOffset;
    if (pixelFileOffset != 0) {
        if (pixelFileOffset < sizeof headerBytes + bitmap.pixelOffset) return std::nullopt;
        rowsStart = pixelFileOffset - sizeof headerBytes;
    }
    if (rowsStart > dib.size()) return std::nullopt;
    if (layout.imageBytes > dib.size() - rowsStart) {
        // NOTE: a file cut short in its last rows keeps the rows it holds and
        // the rest reads as zero bytes, as a zeroed block gives them; the
        // file header must still claim the whole image, or the info header's
        // sizes are taken for a lie.
        const uint64_t needed = sizeof headerBytes + rowsStart + layout.imageBytes;
        if (needed > claimedFileSize) return std::nullopt;
        dib.resize(static_cast<size_t>(rowsStart + layout.imageBytes), 0);
    }
    if (rowsStart != bitmap.pixelOffset)
        dib.erase(dib.begin() + static_cast<std::ptrdiff_t>(bitmap.pixelOffset),
                  dib.begin() + static_cast<std::ptrdiff_t>(rowsStart));
    bitmap.bytes = std::move(dib);
    return bitmap;
}

std::string WholeBitmapFile(const DibBitmap& bitmap) {
    BitmapFileHeader header{};
    header.bfType = kBitmapFileType;
    header.bfSize = static_cast<uint32_t>(sizeof header + bitmap.bytes.size());
    header.bfOffBits = static_cast<uint32_t>(sizeof header + bitmap.pixelOffset);
    std::string file(reinterpret_cast<const char*>(&header), sizeof header);
    file.append(reinterpret_cast<const char*>(bitmap.bytes.data()), bitmap.bytes.size());
    return file;
}
