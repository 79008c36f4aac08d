/*
 * Turns a login reply into an agent message and back. Both directions depend on table order: table
 * 0 is the head handled by CResponseMessage, and tables 1 to 3 are lists with one field to a
 * record. Decode also accepts two optional tables, 4 and 5, that Encode does not fill; when they
 * are missing, their members keep what they held.
 */
#include "feed/LoginAgentRep.h"

#include <cstdlib>

#include "feed/AgentEnvelope.h"
#include "feed/Parse.h"

namespace {

constexpr size_t kAccountManagerTexts = 6;

void AppendListTable(MessageBody& body, const std::vector<std::string>& list) {
    for (const std::string& entry : list) body.Field(entry).EndRecord();
    body.EndTable();
}

}  // namespace

// Asking for the record count raises an error if the table does not exist, so the tables Decode
// reads unconditionally are mandatory. A table without records gives an empty list.
std::vector<std::string> FirstFields(const CParse& parse, int table) {
    std::vector<std::string> fields;
    const int count = parse.GetRecordCount(table);
    for (int record = 0; record < count; ++record) fields.push_back(parse.GetField(table, record, 0));
    return fields;
}

int32_t FieldNumber(const std::string& field) { return static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10)); }

void CResponseMessage::EncodeHead(MessageBody& body, const std::string& extraText, const std::string& secondText,
                                  int32_t extraNumber) const {
    body.Field(m_nReturnCode).Field(m_strMessage).Field(extraText).Field(secondText);
    // The absent marker travels as an empty field, which DecodeHead in turn leaves unread.
    body.Field(extraNumber == kAbsentNumber ? std::string() : std::to_string(extraNumber));
    body.EndRecord().EndTable();
}

void CResponseMessage::DecodeHead(const CParse& parse, std::string* extraText, std::string* secondText,
                                  int32_t* extraNumber) {
    const std::string code = parse.GetField(0, 0, 0);
    // An empty code keeps the value already held, while the text fields are overwritten even when
    // empty.
    if (!code.empty()) m_nReturnCode = FieldNumber(code);
    m_strMessage = parse.GetField(0, 0, 1);
    *extraText = parse.GetField(0, 0, 2);
    *secondText = parse.GetField(0, 0, 3);
    const std::string number = parse.GetField(0, 0, 4);
    if (!number.empty()) *extraNumber = FieldNumber(number);
}

void CLoginAgentRep::Encode(std::string& message) const {
    MessageBody body;
    EncodeHead(body, m_strExtraText, m_strExpiryDate, m_nExtraNumber);
    AppendListTable(body, m_ListA);
    AppendListTable(body, m_AllowedMarkets);
    AppendListTable(body, m_NoticeLines);
    body.EndMessage();
    message = WrapAgentMessage(GetType(), body.Text());
}

void CLoginAgentRep::Decode(std::string_view message) {
    CParse parse;
    parse.Parse(message);
    DecodeHead(parse, &m_strExtraText, &m_strExpiryDate, &m_nExtraNumber);
    m_ListA = FirstFields(parse, 1);
    m_AllowedMarkets = FirstFields(parse, 2);
    m_NoticeLines = FirstFields(parse, 3);
    if (parse.GetTableCount() >= 5) {
        // Only the pieces that end in a comma count.
        m_AccountManager.clear();
        const std::string text = parse.GetField(4, 0, 0);
        size_t at = 0;
        // For example, "a,b,c" gives "a" and "b"; pieces past the sixth are ignored.
        for (size_t end = text.find(','); end != std::string::npos && m_AccountManager.size() < kAccountManagerTexts;
             end = text.find(',', at)) {
            m_AccountManager.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    if (parse.GetTableCount() >= 6) m_NewsCategories = FirstFields(parse, 5);
}
