#pragma once
// Goods texts from the feed ('i'): one text of up to 999 lines of 80 bytes
// per instrument, collected line by line and written to
// TXT\<exchange>\<code>.TXT when a text of another instrument begins, and
// at the converter's exit. Data thread only (the exit runs after it).
//
// A line's byte 0 is 1 when the line is present, 0 when empty; bytes 1 to 79
// hold the text, blank-padded. The file: text id (2 bytes), line count n
// (2 bytes), then the n lines.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "feed/FeedRecord.h"

class CGoodsTextWriter {
public:
    static constexpr int kMaxLines = 999;
    static constexpr int kLineSize = 80;
    static constexpr int kHeaderSize = 4;

    CGoodsTextWriter();

    // Takes one line of the record's text; the result is always the
    // dispatcher's -1 (nothing to post).
    int OnGoodsText(const FEED_RECORD& record);
    // Writes the current instrument's text when lines arrived since it was
    // read, so the last text of a run is kept too.
    void Flush();
    // Forgets the collected text without writing it.
    void Reset();

    int LineCount() const { return m_nLineCount; }
    uint16_t TextId() const { return m_nTextId; }
    bool IsDirty() const { return m_bDirty; }
    std::string_view Line(int number) const;

private:
    void BeginInstrument(std::string_view code, uint16_t textId);
    void ReadStoredText(const std::string& path, uint16_t textId);
    void WriteCurrentText();
    bool PlaceLine(int number);

    char m_szCode[7] = {};
    uint16_t m_nTextId = 0;
    int m_nLineCount = 0;
    bool m_bDirty = false;
    std::unique_ptr<char[]> m_Lines;
};

// TXT\<exchange>\<code>.TXT with both names right-trimmed; empty when either
// is no plain file name.
std::string GoodsTextPath(std::string_view exchange, std::string_view code);

// The converter's goods texts.
CGoodsTextWriter& ConverterGoodsTexts();
