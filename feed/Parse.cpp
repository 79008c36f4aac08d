/*
 * Cuts a message from the outside in: header, then tables, records and fields, using Split at each
 * level. The accessors then address the result by index.
 */
#include "feed/Parse.h"

#include <algorithm>
#include <stdexcept>

#include "feed/AgentEnvelope.h"

void CParse::Split(std::string_view text, char separator, std::vector<std::string>& pieces) {
    // Text without a separator raises an error, even when it is empty. With ',' as separator,
    // "a,b,c" gives "a" and "b"; the unfinished "c" is dropped.
    if (text.find(separator) == std::string_view::npos) throw std::runtime_error("invalid Message");
    size_t at = 0;
    for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator, at)) {
        pieces.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
}

void CParse::Parse(std::string_view text) {
    const size_t headerEnd = text.find(kHeaderEnd);
    if (headerEnd == std::string_view::npos) throw std::runtime_error("invalid Message");
    m_Header.clear();
    Split(text.substr(0, headerEnd + 1), kFieldEnd, m_Header);
    ParseBody(text.substr(headerEnd + 1));
}

void CParse::ParseBody(std::string_view body) {
    // If a later table is malformed, the tables before it remain here after the error.
    m_Tables.clear();
    std::vector<std::string> tableTexts;
    Split(body, kTableEnd, tableTexts);
    for (const std::string& tableText : tableTexts) {
        Table table;
        // An empty table is valid and has no records; Split would reject its text.
        if (!tableText.empty()) {
            std::vector<std::string> recordTexts;
            Split(tableText, kRecordEnd, recordTexts);
            for (const std::string& recordText : recordTexts) {
                Record record;
                Split(recordText, kFieldEnd, record);
                // A field is text: a NUL inside ends it.
                for (std::string& field : record) field.resize(std::min(field.size(), field.find('\0')));
                table.push_back(std::move(record));
            }
        }
        m_Tables.push_back(std::move(table));
    }
}

int CParse::GetRecordCount(int table) const {
    if (table < 0 || table >= GetTableCount()) throw std::runtime_error("out of range");
    return static_cast<int>(m_Tables[table].size());
}

std::string CParse::GetField(int table, int record, int field) const {
    // A missing record or field reads as empty, but for a record index of 0 or more a missing
    // table raises an error through GetRecordCount.
    if (record < 0 || record >= GetRecordCount(table)) return {};
    const Record& fields = m_Tables[table][record];
    if (field < 0 || field >= static_cast<int>(fields.size())) return {};
    return fields[field];
}
