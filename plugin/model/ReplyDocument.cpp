/*
 * Parses a reply body into a RapidJSON document and returns either an empty text or the reason for
 * the refusal. The size is checked before any parsing; then the reader's events pass through a
 * handler that counts the open objects and arrays and stops the parse past the limit. Populate
 * takes the result over only when the parse succeeded, so a refused body leaves the document's
 * value as it was.
 */
#include "plugin/model/ReplyDocument.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace plugin {

namespace {

// Hands the reader's events to the document, refusing a nesting past the
// limit. The reader runs iteratively, so no input deepens the stack.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return m_document.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return m_document.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return m_document.Key(s, n, copy); }
    bool StartObject() { return Deeper() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --m_depth;
        return m_document.EndObject(n);
    }
    bool StartArray() { return Deeper() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --m_depth;
        return m_document.EndArray(n);
    }

    bool TooDeep() const { return m_tooDeep; }

private:
    bool Deeper() {
        // Levels 1 to 32 pass and the 33rd is refused. Returning false ends the parse at once, so
        // no later, shallower event can reset the flag.
        m_tooDeep = ++m_depth > kReplyDepthLimit;
        return !m_tooDeep;
    }

    rapidjson::Document& m_document;
    int m_depth = 0;
    bool m_tooDeep = false;
};

}  // namespace

std::string ReadReplyDocument(const std::string& text, rapidjson::Document& document) {
    if (text.empty()) return "应答为空";
    if (text.size() > kReplyByteLimit) return "应答过大(" + std::to_string(text.size()) + "字节)";
    DepthLimitedHandler handler(document);
    rapidjson::ParseResult result;
    // The handler already writes to the same document that Populate passes in, so the argument is
    // not needed.
    auto parse = [&](rapidjson::Document& target) {
        (void)target;
        rapidjson::MemoryStream bytes(text.data(), text.size());
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(bytes, handler);
        return !result.IsError();
    };
    document.Populate(parse);
    // Asked first, because a refused level also ends the parse with a termination error, which
    // would otherwise be reported as invalid JSON.
    if (handler.TooDeep()) return "应答嵌套过深";
    if (result.IsError())
        return std::string("应答不是有效的JSON(") + rapidjson::GetParseError_En(result.Code()) + ", 位置" +
               std::to_string(result.Offset()) + ")";
    return {};
}

}  // namespace plugin
