// The goods files of the CODE folder that fill the goods and broker-name tables.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "feed/HongKongGoods.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// Equals the linked-codes column (34) plus one, so that column is the last piece Split makes and
// keeps any tabs after it; a smaller limit would leave that column missing.
constexpr size_t kMaxReportFields = 35;
constexpr size_t kLinkedCodesColumn = 34;

// The views point into the text, which must outlive them. A blank line comes back as an empty
// view, while a newline at the very end adds no extra line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// At most `limit` fields; the last one keeps the rest of the line.
std::vector<std::string> Split(std::string_view line, char separator, size_t limit) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Stops one short of the limit to leave room for the remainder: "a,b,c" with limit 2 gives "a"
    // and "b,c". Even an empty line yields one field, so callers may read fields[0] unchecked.
    while (fields.size() + 1 < limit) {
        const size_t at = line.find(separator, start);
        if (at == std::string_view::npos) break;
        fields.emplace_back(line.substr(start, at - start));
        start = at + 1;
    }
    fields.emplace_back(line.substr(start));
    return fields;
}

// Cuts the text to N - 1 bytes and zeroes the rest, so the field stays terminated and no tail of a
// longer old value survives.
template <size_t N>
void PutText(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

float Float(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

bool IsWarrantClass(const std::string& text) { return text == "B" || text == "D" || text == "W"; }

}  // namespace

void CHongKongGoods::LoadCodeInfoFiles() {
    // NOTE: the files are the only source of both tables, so a second load
    // replaces them; appending would double every record's linked codes.
    {
        // Held just for the clearing; each loader takes the lock again for its own file.
        std::lock_guard guard(m_Lock);
        m_Goods.clear();
        m_Brokers.clear();
    }
    const auto load = [](const char* name) {
        return platform::ReadWholeFile(platform::InstallPath(std::string("CODE\\") + name).string());
    };
    // This file and the report file fill different fields of the same record, so neither
    // overwrites what the other stored.
    if (const auto text = load("BasicContent.dat")) LoadBasicContent(*text);
    if (const auto text = load("rtrpt032.dat")) LoadReportFile(*text);
    if (const auto text = load("EconomyName.dat")) LoadEconomyNames(*text);
}

void CHongKongGoods::LoadBasicContent(const std::string& text) {
    std::lock_guard guard(m_Lock);
    for (const std::string_view line : Lines(text)) {
        const std::vector<std::string> fields = Split(line, ',', 7);
        if (fields[0].empty()) continue;
        tagManagerGoodsList& goods = FindOrInsert(fields[0]);
        // A short line or an empty column leaves the record's field as it was.
        const auto has = [&](size_t column) { return fields.size() > column && !fields[column].empty(); };
        if (has(1)) PutText(goods.secondCode, fields[1]);
        if (has(3)) goods.share.values[8] = Float(fields[3]);
        if (has(4)) goods.share.values[7] = Float(fields[4]);
        if (has(5)) goods.share.values[6] = Float(fields[5]);
        if (has(6)) goods.warrant.value7 = Float(fields[6]);
    }
}

void CHongKongGoods::LoadReportFile(const std::string& text) {
    std::lock_guard guard(m_Lock);
    for (const std::string_view line : Lines(text)) {
        const std::vector<std::string> fields = Split(line, '\t', kMaxReportFields);
        if (!fields[0].empty() && fields[0] != "NA") ApplyReportLine(fields);
    }
}

void CHongKongGoods::ApplyReportLine(const std::vector<std::string>& fields) {
    tagManagerGoodsList& goods = FindOrInsert(fields[0]);
    // "NA" counts as an empty column here, so it never reaches the number parsing as a 0.
    const auto has = [&](size_t column) { return fields.size() > column && !fields[column].empty() && fields[column] != "NA"; };
    // Starts from the stored kind because column 3 may be absent, and columns 14 and 15 still need
    // to know which block to fill.
    bool warrant = goods.kind != kGoodsShare;
    if (has(1)) PutText(goods.textA, fields[1]);
    if (has(2)) PutText(goods.name, fields[2]);
    if (has(3)) {
        warrant = IsWarrantClass(fields[3]);
        // Put is the provisional kind of a warrant until column 21 gives the letter.
        goods.kind = warrant ? kGoodsPut : kGoodsShare;
        if (warrant) goods.warrant.type = 'P';
    }
    if (has(4)) PutText(goods.shortText, fields[4]);
    // Pairs of file column and index in the share values: column 5 goes to values[4].
    static constexpr std::pair<size_t, int> kShareColumns[] = {{5, 4}, {7, 2}, {8, 3}, {10, 5}};
    for (const auto& [column, value] : kShareColumns)
        if (has(column)) goods.share.values[value] = Float(fields[column]);
    for (const size_t column : {14u, 15u}) {
        if (!has(column)) continue;
        if (warrant)
            goods.warrant.values[column - 14] = Float(fields[column]);
        else
            goods.share.values[column - 14] = Float(fields[column]);
    }
    // Runs after column 1 is stored, since textA can override the letter: "AB#CDEFGHC12345" has 15
    // characters, '#' at index 2 and 'C' at index 9, so it becomes type 'M' whatever column 21
    // says.
    if (warrant && has(21)) {
        const char letter = fields[21][0];
        goods.warrant.type = letter == 'P' ? 'p' : letter == 'C' ? 'C' : 'P';
        goods.kind = letter == 'C' ? kGoodsCall : kGoodsPut;
        const std::string_view textA(goods.textA, strnlen(goods.textA, sizeof goods.textA));
        if (textA.size() > 14 && textA[2] == '#') {
            if (textA[9] == 'C') {
                goods.warrant.type = 'M';
                goods.kind = kGoodsWarrantM;
            } else if (textA[9] == 'P') {
                goods.warrant.type = 'B';
                goods.kind = kGoodsWarrantB;
            }
        }
    }
    if (has(23)) goods.warrant.values[2] = Float(fields[23]);
    if (has(24)) goods.warrant.values[3] = Float(fields[24]);
    // 19000101 stands for no date, so the text is left untouched.
    if (has(25) && fields[25] != "19000101") PutText(goods.warrant.dateText, fields[25]);
    if (has(26)) goods.date = static_cast<int32_t>(std::strtol(fields[26].c_str(), nullptr, 10));
    if (has(27)) goods.warrant.integer = static_cast<int32_t>(std::strtol(fields[27].c_str(), nullptr, 10));
    if (has(28)) PutText(goods.warrant.text, fields[28]);
    if (has(31)) goods.warrant.value5 = Float(fields[31]);
    if (has(32)) goods.warrant.value6 = Float(fields[32]);
    if (has(kLinkedCodesColumn)) {
        // The extra piece collects everything after the 300th code, and the count check drops it
        // once the table is full.
        for (const std::string& piece : Split(fields[kLinkedCodesColumn], ',', kMaxLinkedCodes + 1)) {
            if (piece.empty() || goods.linkedCount >= kMaxLinkedCodes) continue;
            char* linked = goods.linkedCodes[goods.linkedCount++];
            std::memset(linked, 0, 6);
            // A six-character code fills its slot with no terminator, so readers must stop at 6
            // bytes.
            std::memcpy(linked, piece.data(), std::min<size_t>(piece.size(), 6));
        }
    }
}

void CHongKongGoods::LoadEconomyNames(const std::string& text) {
    std::lock_guard guard(m_Lock);
    for (const std::string_view line : Lines(text)) {
        // Splits at the first comma only, so a name may itself contain commas.
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) continue;
        const std::string_view code = line.substr(0, comma);
        const std::string_view name = line.substr(comma + 1);
        if (code.find('/') == std::string_view::npos || code.size() < 6) {
            AddBroker(code, name);
            continue;
        }
        // "ABC1/5": ABC1 to ABC5, one entry each, all with the name.
        const char first = code[3], last = code[5];
        // Both ends must be digits, which limits the loop to ten entries; a descending range such
        // as "ABC5/1" adds none.
        if (first < '0' || first > '9' || last < '0' || last > '9') continue;
        for (char digit = first; digit <= last; ++digit) AddBroker(std::string(code.substr(0, 3)) + digit, name);
    }
}
