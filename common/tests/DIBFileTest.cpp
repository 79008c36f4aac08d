/*
 * Checks how ReadDIBFile turns a bitmap file into a DibBitmap, and that WholeBitmapFile gives a
 * file which reads back the same. MakeBitmap lays out a well-formed file in memory, the tests
 * patch single header fields at their byte offsets, and Read feeds the result through a stream.
 * Because the row bytes count up from 1, a shifted or missing byte shows up in the comparisons.
 * The closing test damages files at random and checks only that accepted bitmaps stay within their
 * own bytes.
 */
#include "common/DIBFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace {
// Stores the low byte first, as bitmap files do. The string must already reach past the offset,
// since nothing here makes it grow.
void PutUint16(std::string& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}
void PutUint32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// An ordinary bitmap file laid out by hand: file header, 40-byte info header,
// colour table, then rows whose bytes count up from 1.
std::string MakeBitmap(int32_t width, int32_t height, uint16_t bitCount, uint32_t colours = 0) {
    // Rows are padded to a multiple of 4 bytes. For 3 pixels of 24 bits: 72 + 31 = 103, 103 / 32 =
    // 3, times 4 gives 12 bytes, 3 of them padding.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * bitCount + 31) / 32 * 4;
    // A negative height marks rows stored top-down; the number of rows is its absolute value.
    const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
    const uint32_t tableBytes = colours * 4;
    const uint32_t pixelStart = 14 + 40 + tableBytes;
    std::string bytes(pixelStart + rowBytes * rows, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutUint32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    PutUint32(bytes, 10, pixelStart);
    PutUint32(bytes, 14, 40);
    PutUint32(bytes, 18, static_cast<uint32_t>(width));
    PutUint32(bytes, 22, static_cast<uint32_t>(height));
    PutUint16(bytes, 26, 1);
    PutUint16(bytes, 28, bitCount);
    PutUint32(bytes, 46, colours);
    // The count includes the padding bytes and wraps round after 255, so larger images repeat
    // values.
    for (size_t i = pixelStart; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i - pixelStart + 1);
    return bytes;
}

std::optional<DibBitmap> Read(const std::string& file) {
    std::istringstream stream(file);
    return ReadDIBFile(stream);
}

struct DamagedCase {
    const char* what;
    std::string file;
};

// Takes the file by value, so the caller's good copy stays intact for the next case. The change is
// a plain function pointer, which only lambdas without captures convert to.
std::string With(std::string bytes, void (*change)(std::string&)) {
    change(bytes);
    return bytes;
}
}  // namespace

TEST(ReadDIBFile, AnOrdinaryFileGivesEverythingAfterTheFileHeader) {
    const std::string file = MakeBitmap(3, 2, 24);
    std::optional<DibBitmap> dib = Read(file);
    ASSERT_TRUE(dib);
    // The 14-byte file header is dropped, so the offsets in DibBitmap count from the info header:
    // rows at 54 in the file are at 40 here.
    EXPECT_EQ(std::string(dib->bytes.begin(), dib->bytes.end()), file.substr(14));
    EXPECT_EQ(dib->width, 3);
    EXPECT_EQ(dib->height, 2);
    EXPECT_EQ(dib->bitCount, 24);
    EXPECT_EQ(dib->colourCount, 0u);
    EXPECT_EQ(dib->pixelOffset, 40u);
    EXPECT_EQ(dib->rowBytes, 12u);
}

TEST(ReadDIBFile, APalettedFileKeepsItsColourTableBeforeTheRows) {
    std::string wholeTable = MakeBitmap(5, 4, 8, 256);
    // The file was built with all 256 table entries; only the count field is cleared, so the
    // reader has to derive the number from the 8 bits per pixel.
    PutUint32(wholeTable, 46, 0);
    std::optional<DibBitmap> full = Read(wholeTable);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->colourCount, 256u) << "no colour count means the whole table";

    std::optional<DibBitmap> dib = Read(MakeBitmap(5, -4, 8, 16));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->height, -4) << "rows stored top-down";
    EXPECT_EQ(dib->colourCount, 16u);
    EXPECT_EQ(dib->colourTableOffset, 40u);
    EXPECT_EQ(dib->pixelOffset, 40u + 64u);
    // 5 pixels of 8 bits are 40 bits, which round up to two 4-byte units.
    EXPECT_EQ(dib->rowBytes, 8u);
}

TEST(ReadDIBFile, AnOldCoreHeaderIsUnderstood) {
    // 12-byte header, 1 bit per pixel, two 3-byte colours, 2 rows of 4 bytes.
    std::string file(14 + 12 + 6 + 8, '\0');
    file[0] = 'B';
    file[1] = 'M';
    PutUint32(file, 10, 14 + 12 + 6);
    PutUint32(file, 14, 12);
    // In this header width and height are 16-bit fields at 18 and 20, followed by planes and bits
    // per pixel, so the offsets differ from those in MakeBitmap.
    PutUint16(file, 18, 10);
    PutUint16(file, 20, 2);
    PutUint16(file, 22, 1);
    PutUint16(file, 24, 1);
    std::optional<DibBitmap> dib = Read(file);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 10);
    EXPECT_EQ(dib->colourCount, 2u);
    // The 12-byte header and two 3-byte colours put the rows at 18; entries of 4 bytes would give
    // 20.
    EXPECT_EQ(dib->pixelOffset, 18u);
}

TEST(ReadDIBFile, SizeFieldsThatClaimMoreThanTheFileHoldsAreNotChecked) {
    std::string file = MakeBitmap(3, 2, 24);
    PutUint32(file, 2, 1 << 20);   // bfSize
    PutUint32(file, 34, 1 << 20);  // biSizeImage
    std::optional<DibBitmap> dib = Read(file);
    ASSERT_TRUE(dib);
    // The size follows from the header's dimensions: 40 + 2 * 12 = 64 bytes, whatever the two
    // inflated fields say.
    EXPECT_EQ(dib->bytes.size(), file.size() - 14);
}

TEST(ReadDIBFile, RowsPlacedAfterAGapAreMovedToFollowTheColourTable) {
    std::string file = MakeBitmap(2, 2, 8, 2);
    // The table ends at 62, so after the 6 gap bytes the rows start at 68 in the file.
    const size_t tableEnd = 14 + 40 + 8;
    file.insert(tableEnd, 6, '\x77');
    PutUint32(file, 10, static_cast<uint32_t>(tableEnd + 6));
    std::optional<DibBitmap> dib = Read(file);
    ASSERT_TRUE(dib);
    // Header 40, table 2 * 4 and two rows of 4 bytes; the 6 gap bytes are gone, and pixelOffset
    // must point at the new place.
    ASSERT_EQ(dib->bytes.size(), 40u + 8u + 8u);
    EXPECT_EQ(dib->bytes[dib->pixelOffset], 1) << "the first row byte follows the table";
    EXPECT_EQ(dib->bytes.back(), 8);
}

TEST(ReadDIBFile, RowsCutShortKeepTheBytesPresentAndTheRestIsZero) {
    struct Case {
        const char* what;
        int32_t height;
        size_t cut;  // bytes taken off the end
    };
    const Case cases[] = {
        {"last byte", 2, 1},
        {"the whole last row", 2, 12},
        {"every row", 2, 24},
        {"rows stored top-down", -3, 20},
    };
    for (const Case& c : cases) {
        const std::string whole = MakeBitmap(3, c.height, 24);
        // The file header still claims the whole length after the cut. That sets these files apart
        // from the refused case in which the header claims only what is there.
        std::optional<DibBitmap> dib = Read(whole.substr(0, whole.size() - c.cut));
        ASSERT_TRUE(dib) << c.what;
        ASSERT_EQ(dib->bytes.size(), whole.size() - 14) << c.what << ": the whole image";
        const size_t present = whole.size() - 14 - c.cut;
        for (size_t i = 0; i < dib->bytes.size(); ++i) {
            // Bytes up to the cut must match the file, shifted by its 14-byte header, and all
            // later ones must be zero. With height -3 and 20 bytes cut, 16 of the 36 row bytes
            // survive.
            const uint8_t expected = i < present ? static_cast<uint8_t>(whole[14 + i]) : 0;
            ASSERT_EQ(dib->bytes[i], expected) << c.what << " byte " << i;
        }
    }
}

TEST(ReadDIBFile, AWholeFileWrittenBackReadsAsTheSameBitmap) {
    std::string file = MakeBitmap(2, 2, 8, 2);
    file.insert(14 + 40 + 8, 6, '\x77');  // a gap before the rows
    PutUint32(file, 10, 14 + 40 + 8 + 6);
    std::optional<DibBitmap> dib = Read(file);
    ASSERT_TRUE(dib);
    const std::string written = WholeBitmapFile(*dib);
    // The size is a new 14-byte header plus the bitmap's bytes, so the gap that was read past does
    // not come back.
    ASSERT_EQ(written.size(), 14 + dib->bytes.size());
    EXPECT_EQ(written.substr(0, 2), "BM");
    std::optional<DibBitmap> again = Read(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bytes, dib->bytes);
    EXPECT_EQ(again->pixelOffset, dib->pixelOffset);
}

TEST(ReadDIBFile, AShortForeignOrDamagedFileGivesNull) {
    const std::string good = MakeBitmap(3, 2, 24);
    // Nearly every case breaks one thing in a file that is otherwise readable, so a refusal can be
    // traced to that field. The height raised to 4, for example, asks for 48 row bytes while the
    // file header's length leaves room for 24.
    const DamagedCase cases[] = {
        {"empty", ""},
        {"13 bytes", good.substr(0, 13)},
        {"file header only", good.substr(0, 14)},
        {"info header cut", good.substr(0, 30)},
        {"not BM", With(good, [](std::string& b) { b[1] = 'A'; })},
        {"rows cut short, the file header claiming only what is there",
         With(good.substr(0, good.size() - 7), [](std::string& b) { PutUint32(b, 2, static_cast<uint32_t>(b.size())); })},
        {"more rows than the file header claims", With(good, [](std::string& b) { PutUint32(b, 22, 4); })},
        {"unknown header size", With(good, [](std::string& b) { PutUint32(b, 14, 20); })},
        {"header longer than the file", With(good, [](std::string& b) { PutUint32(b, 14, 4000); })},
        {"width 0", With(good, [](std::string& b) { PutUint32(b, 18, 0); })},
        {"negative width", With(good, [](std::string& b) { PutUint32(b, 18, 0xFFFFFFFF); })},
        {"height 0", With(good, [](std::string& b) { PutUint32(b, 22, 0); })},
        {"huge height", With(good, [](std::string& b) { PutUint32(b, 22, 0x7FFFFFFF); })},
        {"lowest height", With(good, [](std::string& b) { PutUint32(b, 22, 0x80000000); })},
        {"two planes", With(good, [](std::string& b) { PutUint16(b, 26, 2); })},
        {"3 bits per pixel", With(good, [](std::string& b) { PutUint16(b, 28, 3); })},
        {"run-length coded", With(good, [](std::string& b) { PutUint32(b, 30, 1); })},
        {"bit fields on 24 bits", With(good, [](std::string& b) { PutUint32(b, 30, 3); })},
        {"more colours than 8 bits allow", With(MakeBitmap(2, 2, 8, 2), [](std::string& b) { PutUint32(b, 46, 300); })},
        {"colour table past the end", With(good, [](std::string& b) { PutUint32(b, 46, 1000); })},
        {"rows inside the headers", With(good, [](std::string& b) { PutUint32(b, 10, 20); })},
        {"rows past the end", With(good, [](std::string& b) { PutUint32(b, 10, 100000); })},
    };
    for (const DamagedCase& c : cases) EXPECT_FALSE(Read(c.file)) << c.what;
}

TEST(ReadDIBFile, AStreamThatCannotBeReadGivesNull) {
    std::istringstream stream(MakeBitmap(3, 2, 24));
    // The content is a good file, so only the stream's state can cause the refusal.
    stream.setstate(std::ios::badbit);
    EXPECT_FALSE(ReadDIBFile(stream));
}

TEST(ReadDIBFile, DamagedBytesNeverGiveRowsPastTheEndOfTheBitmap) {
    const std::string good = MakeBitmap(7, 5, 8, 16);
    // The fixed seed makes the sequence repeat on each run, so the round number in a failure
    // message is enough to find the same file again.
    std::mt19937 random(20240307);
    for (int round = 0; round < 5000; ++round) {
        std::string file = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        // The first 70 bytes are the file header, the info header and the first 4 of the 16
        // colours, where a change can affect the layout.
        for (int n = 0; n < changes; ++n) file[random() % 70] = static_cast<char>(random());
        // About one file in four is also cut to a random shorter length, possibly 0.
        if (random() % 4 == 0) file.resize(random() % file.size());
        std::optional<DibBitmap> dib = Read(file);
        // Refusing a damaged file is a valid outcome; the limits below apply to accepted ones.
        if (!dib) continue;
        // The height is widened before it is negated, because the lowest 32-bit value has no
        // positive counterpart in 32 bits.
        const uint64_t rows = static_cast<uint64_t>(dib->height < 0 ? -int64_t(dib->height) : dib->height);
        ASSERT_LE(dib->pixelOffset + dib->rowBytes * rows, dib->bytes.size()) << "round " << round;
        ASSERT_LE(dib->colourTableOffset, dib->pixelOffset) << "round " << round;
    }
}
