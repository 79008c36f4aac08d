#pragma once
// The "RZINFO" message envelope of the agent protocol: an 18-byte text
// header, then a body of fields, records and tables ended by control bytes.
#include <string>
#include <string_view>

constexpr int kAgentHeaderSize = 18;
constexpr char kFieldEnd = 0x01;
constexpr char kHeaderEnd = 0x02;
constexpr char kRecordEnd = 0x03;
constexpr char kTableEnd = 0x04;
constexpr char kMessageEnd = 0x05;

enum class LengthPadding { Blanks, Zeros };

// "RZINFO", 0x01, the total length ("%6d", or "%06d"), 0x01, the type
// ("%2s"), 0x01, 0x02.
std::string FormatAgentHeader(std::string_view type, int totalLength, LengthPadding padding = LengthPadding::Blanks);

// Builds a body: fields each followed by 0x01, records by 0x03, tables by
// 0x04, the message by 0x05.
class MessageBody {
public:
    MessageBody& Field(std::string_view text);
    MessageBody& Field(int value);
    MessageBody& EndRecord();
    MessageBody& EndTable();
    MessageBody& EndMessage();
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The largest message the formatting takes; text beyond it is cut.
constexpr size_t kMaxFormattedMessage = 43008;

// Header and body, the total length counting the header.
std::string WrapAgentMessage(std::string_view type, const std::string& body);
