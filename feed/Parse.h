#pragma once
// Cuts one agent message into its header fields and body tables. Malformed
// input raises std::runtime_error ("invalid Message", "out of range"), as
// the message classes' callers expect.
#include <string>
#include <string_view>
#include <vector>

class CParse {
public:
    using Record = std::vector<std::string>;
    using Table = std::vector<Record>;

    virtual ~CParse() = default;

    void Parse(std::string_view text);
    void ParseBody(std::string_view body);
    // Appends every piece of the text that ends in the separator.
    static void Split(std::string_view text, char separator, std::vector<std::string>& pieces);

    int GetTableCount() const { return static_cast<int>(m_Tables.size()); }
    int GetRecordCount(int table) const;
    // Empty for a record or field that does not exist.
    std::string GetField(int table, int record, int field) const;
    const std::vector<std::string>& HeaderFields() const { return m_Header; }

private:
    std::vector<std::string> m_Header;
    std::vector<Table> m_Tables;
};
