/*
 * Collects the lines of one instrument's text in memory and keeps them in a file per instrument.
 * OnGoodsText takes each record: a new code first saves the text at hand, then loads what is
 * stored for the new code, while a new text id under the same code starts again from no lines.
 * PlaceLine decides whether a line is new, and only a new one marks the text dirty, so a feed that
 * repeats a stored text causes no write. Flush has to follow the last record, since otherwise only
 * a record of another instrument saves the text.
 */
#include "feed/GoodsTextWriter.h"

#include <algorithm>
#include <cstring>

#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "feed/ConverterServices.h"
#include "feed/ConverterUtilities.h"
#include "feed/FeedConverter.h"
#include "feed/FeedTitleChain.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr int kTextIdAt = 12;
constexpr int kLineNumberAt = 14;
constexpr int kTextLengthAt = 16;
constexpr int kTextAt = 18;
constexpr int kCodeWidth = 6;

// Reads six bytes of both codes, ignores ASCII case and takes a NUL as a blank, so "ab" padded
// with NULs equals "AB" padded with blanks.
bool SameCode(const char* a, const char* b) {
    for (int i = 0; i < kCodeWidth; ++i) {
        char x = a[i] ? a[i] : ' ', y = b[i] ? b[i] : ' ';
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The text file of a known instrument, empty when the code is unknown.
std::string TextPathOf(const char* code) {
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    if (!ConverAccessSnapshot(code, &snapshot, kSnapshotRead, &index)) return {};
    // Market and code come from the snapshot that was found, not from the record, so the path does
    // not depend on the case or padding the feed used.
    return GoodsTextPath({snapshot.market, sizeof snapshot.market}, {snapshot.code, sizeof snapshot.code});
}

}  // namespace

std::string GoodsTextPath(std::string_view exchange, std::string_view code) {
    exchange = FixedFieldText(exchange, kTrimBlanks);
    code = FixedFieldText(code, kTrimBlanks);
    if (!IsPlainFileName(exchange) || !IsPlainFileName(code)) return {};
    return "TXT\\" + std::string(exchange) + "\\" + std::string(code) + ".TXT";
}

CGoodsTextWriter::CGoodsTextWriter()
    : m_Lines(std::make_unique<char[]>(static_cast<size_t>(kMaxLines + 1) * kLineSize)) {}

// The view covers all 80 bytes with the presence byte and points into the buffer, so a later
// record can change what it shows.
std::string_view CGoodsTextWriter::Line(int number) const {
    if (number < 0 || number >= m_nLineCount) return {};
    return {m_Lines.get() + static_cast<size_t>(number) * kLineSize, kLineSize};
}

int CGoodsTextWriter::OnGoodsText(const FEED_RECORD& record) {
    const char* code = reinterpret_cast<const char*>(record.bytes + FEED_RECORD::kCodeAt);
    const uint16_t textId = record.Word(kTextIdAt);
    if (!SameCode(code, m_szCode)) {
        // Has to run before BeginInstrument, which replaces the code, the id and the lines that
        // the file is written from.
        if (m_bDirty) WriteCurrentText();
        BeginInstrument({code, kCodeWidth}, textId);
    } else if (textId != m_nTextId) {
        m_nLineCount = 0;
        m_nTextId = textId;
    }
    const int number = record.Word(kLineNumberAt);
    // The range is checked first because PlaceLine already writes to the buffer and raises the
    // count.
    if (number >= kMaxLines || !PlaceLine(number)) return kDropped;

    char* line = m_Lines.get() + static_cast<size_t>(number) * kLineSize;
    std::memset(line, ' ', kLineSize);
    line[0] = 1;
    // NOTE: a text longer than the line keeps its first 79 bytes.
    const int length = std::min<int>({record.Word(kTextLengthAt), kLineSize - 1, FEED_RECORD::kSize - kTextAt});
    std::memcpy(line + 1, record.bytes + kTextAt, length);
    UndoFeedTitleChain(reinterpret_cast<uint8_t*>(line + 1), length);
    m_bDirty = true;
    return kDropped;
}

bool CGoodsTextWriter::PlaceLine(int number) {
    if (number > m_nLineCount) {
        std::memset(m_Lines.get() + static_cast<size_t>(m_nLineCount) * kLineSize, 0,
                    static_cast<size_t>(number - m_nLineCount) * kLineSize);
        m_nLineCount = number + 1;
    } else if (number == m_nLineCount) {
        ++m_nLineCount;
    } else if (m_Lines[static_cast<size_t>(number) * kLineSize] == 1) {
        return false;  // a repeated line
    }
    return true;
}

void CGoodsTextWriter::BeginInstrument(std::string_view code, uint16_t textId) {
    std::memcpy(m_szCode, code.data(), kCodeWidth);
    m_szCode[kCodeWidth] = '\0';
    m_bDirty = false;
    m_nLineCount = 0;
    m_nTextId = textId;
    // NOTE: an unknown instrument starts from an empty text too, so its lines
    // never mix with those of the instrument before it.
    const std::string path = TextPathOf(m_szCode);
    if (!path.empty()) ReadStoredText(path, textId);
}

void CGoodsTextWriter::ReadStoredText(const std::string& path, uint16_t textId) {
    const auto stored = platform::ReadWholeFile(platform::InstallPath(path).string());
    if (!stored || stored->size() < kHeaderSize) return;
    uint16_t header[2];
    std::memcpy(header, stored->data(), sizeof header);
    // A file with another text id is left unread: the count stays 0 and the next write replaces
    // the file.
    if (header[0] != textId) return;
    // A count beyond the lines the file holds is taken only as far as it holds them.
    const size_t held = (stored->size() - kHeaderSize) / kLineSize;
    // A file of 244 bytes holds (244 - 4) / 80 = 3 lines, so a header that counts 5 still gives 3.
    m_nLineCount = static_cast<int>(std::min<size_t>({header[1], held, static_cast<size_t>(kMaxLines)}));
    std::memcpy(m_Lines.get(), stored->data() + kHeaderSize, static_cast<size_t>(m_nLineCount) * kLineSize);
}

void CGoodsTextWriter::WriteCurrentText() {
    const std::string path = TextPathOf(m_szCode);
    if (path.empty()) return;
    const std::filesystem::path file = platform::InstallPath(path);
    platform::CreateFolders(file.parent_path().string());
    std::string bytes(kHeaderSize, '\0');
    // Both numbers are stored in the machine's own byte order, just as ReadStoredText copies them
    // back.
    const uint16_t header[2] = {m_nTextId, static_cast<uint16_t>(m_nLineCount)};
    std::memcpy(bytes.data(), header, sizeof header);
    bytes.append(m_Lines.get(), static_cast<size_t>(m_nLineCount) * kLineSize);
    platform::WriteWholeFile(file.string(), bytes);
}

void CGoodsTextWriter::Flush() {
    if (m_bDirty) WriteCurrentText();
    m_bDirty = false;
}

void CGoodsTextWriter::Reset() {
    m_szCode[0] = '\0';
    m_nLineCount = 0;
    m_nTextId = 0;
    m_bDirty = false;
}

CGoodsTextWriter& ConverterGoodsTexts() {
    static CGoodsTextWriter writer;
    return writer;
}
