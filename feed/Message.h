#pragma once
// The agent messages: requests the terminal encodes and replies it decodes.
// Decode raises std::runtime_error on a malformed message.
#include <cstdint>
#include <string>
#include <string_view>

class CParse;
class MessageBody;

class CMessage {
public:
    explicit CMessage(std::string type) : m_strType(std::move(type)) {}
    virtual ~CMessage() = default;

    virtual void Reset() = 0;
    // The whole message, header and body.
    virtual void Encode(std::string& message) const = 0;
    virtual void Decode(std::string_view message) = 0;
    const std::string& GetType() const { return m_strType; }

private:
    std::string m_strType;
    std::string m_strSecond;  // always empty
};

class CResponseMessage : public CMessage {
public:
    using CMessage::CMessage;
    void Reset() override {
        m_nReturnCode = 0;
        m_strMessage.clear();
    }
    int32_t GetReturnCode() const { return m_nReturnCode; }
    const std::string& GetMessageText() const { return m_strMessage; }

protected:
    // Table 0 of a reply: return code, message, two texts and a number.
    void EncodeHead(MessageBody& body, const std::string& extraText, const std::string& secondText,
                    int32_t extraNumber) const;
    void DecodeHead(const CParse& parse, std::string* extraText, std::string* secondText, int32_t* extraNumber);

    int32_t m_nReturnCode = 0;
    std::string m_strMessage;
};

// Marks an absent extra number of a reply.
constexpr int32_t kAbsentNumber = 2147483647;
