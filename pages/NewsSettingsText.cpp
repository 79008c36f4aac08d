/*
 * Writes a node's news settings as one length-prefixed text record and reads such a record back.
 * NewsSettingsText nests the parts by count: the node's header gives the number of templates, each
 * template its number of categories, and each category its number of subcategories. ResumeNewsInfo
 * reads the fields back in the same order through FieldReader. The format has no escaping, so
 * NewsSettingsWritable must accept the settings before they are written.
 */
#include "pages/NewsSettingsText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "common/FieldText.h"
#include "common/TextTrim.h"

namespace {

// Fields of the body, each ended by its separator.
class FieldReader {
public:
    explicit FieldReader(std::string_view body) : body_(body) {}
    // Without the separator both the cursor and the output stay as they were.
    bool Field(char separator, std::string& out) {
        const size_t end = body_.find(separator, at_);
        if (end == std::string_view::npos) return false;
        out = std::string(body_.substr(at_, end - at_));
        at_ = end + 1;
        return true;
    }
    // Text that is not a number reads as 0, so a missing separator is the one thing that fails
    // here.
    bool Number(char separator, int& out) {
        std::string text;
        if (!Field(separator, text)) return false;
        out = std::atoi(text.c_str());
        return true;
    }
    // A count, bounded by what the rest of the text can hold.
    bool Count(char separator, size_t& out) {
        int value = 0;
        if (!Number(separator, value)) return false;
        // A negative count becomes 0, and 5000 with 40 characters left becomes 40. This limits the
        // vectors sized from it; elements that are not in the text then fail on a field.
        out = static_cast<size_t>(std::clamp<int>(value, 0, static_cast<int>(body_.size() - at_)));
        return true;
    }

private:
    std::string_view body_;
    size_t at_ = 0;
};

}  // namespace

bool NewsSettingsWritable(const CTree& node, const std::vector<tag_news_template>& templates) {
    auto clean = [](std::string_view text) { return text.find_first_of("+|") == std::string_view::npos; };
    const std::string_view code = FixedFieldText(node.m_szCode, sizeof node.m_szCode);
    // The code is ended by "/", so it must be free of that character as well; the names end at "+"
    // and may contain it.
    if (!clean(code) || code.find('/') != std::string_view::npos) return false;
    for (const tag_news_template& news : templates) {
        if (!clean(news.m_strText) || !clean(news.m_strName)) return false;
        for (const tagBigNewsCategory& big : news.m_aBig) {
            if (!clean(Trim(big.m_strName))) return false;
            for (const tagNewsCategory& sub : big.m_aSub)
                if (!clean(Trim(sub.m_strName))) return false;
        }
    }
    return true;
}

std::string NewsSettingsText(const CTree& node, const std::vector<tag_news_template>& templates) {
    std::string body = std::string(FixedFieldText(node.m_szCode, sizeof node.m_szCode)) + "/" +
                       std::to_string(node.m_nCodeParam) + "/" + std::to_string(node.m_nDecimal) + "/" +
                       std::to_string(templates.size()) + "|";
    for (const tag_news_template& news : templates) {
        body += std::to_string(news.m_nKind) + "+" + news.m_strText + "+" + news.m_strName + "+" +
                std::to_string(news.m_aBig.size()) + "|";
        for (const tagBigNewsCategory& big : news.m_aBig) {
            // The id goes out as a number, so an id equal to a separator character cannot split
            // the record.
            body += std::string(Trim(big.m_strName)) + "+" + std::to_string(static_cast<int>(big.m_cId)) + "+" +
                    std::to_string(big.m_nSelected) + "+" + std::to_string(big.m_aSub.size()) + "|";
            for (const tagNewsCategory& sub : big.m_aSub)
                body += std::string(Trim(sub.m_strName)) + "+" + std::to_string(static_cast<int>(sub.m_cId)) + "+" +
                        std::to_string(sub.m_nSelected) + "+";
        }
    }
    body += "/";
    // The length counts the bar in front of the body as well. Code 600000 with parameter 1, 2
    // decimals and no templates has a body of 14 characters and gives "15|600000/1/2/0|/".
    return std::to_string(body.size() + 1) + "|" + body;
}

bool ResumeNewsInfo(CTree& node, std::string_view text, size_t& position) {
    const size_t bar = text.find('|', position);
    if (bar == std::string_view::npos) {
        // Moving to the end tells the caller that nothing more can be read.
        position = text.size();
        return false;
    }
    int length = std::atoi(std::string(text.substr(position, bar - position)).c_str());
    length = std::clamp<int>(length, 0, static_cast<int>(text.size() - bar));
    FieldReader in(text.substr(bar + 1, static_cast<size_t>(std::max(length - 1, 0))));
    // Set before the body is parsed, so the position moves past a damaged body too. In the
    // 17-character example above the bar is at 2, and 2 + 15 is the end of the text.
    position = bar + static_cast<size_t>(length);
    std::string code;
    int codeParam = 0, decimal = 0;
    size_t count = 0;
    if (!in.Field('/', code)) return false;
    // From here on the node changes as fields are read, so after a false result it may hold part
    // of the record. At most six characters of the code are kept.
    std::memset(node.m_szCode, 0, sizeof node.m_szCode);
    std::memcpy(node.m_szCode, code.data(), std::min<size_t>(code.size(), 6));
    if (!in.Number('/', codeParam) || !in.Number('/', decimal)) return false;
    node.m_nCodeParam = codeParam;
    node.m_nDecimal = decimal;
    if (!in.Count('|', count)) return false;
    node.m_NewsTemplate.assign(count, {});
    for (tag_news_template& news : node.m_NewsTemplate) {
        size_t bigCount = 0;
        if (!in.Number('+', news.m_nKind) || !in.Field('+', news.m_strText) || !in.Field('+', news.m_strName) ||
            !in.Count('|', bigCount))
            return false;
        news.m_aBig.assign(bigCount, {});
        for (tagBigNewsCategory& big : news.m_aBig) {
            int id = 0;
            size_t subCount = 0;
            if (!in.Field('+', big.m_strName) || !in.Number('+', id) || !in.Number('+', big.m_nSelected) ||
                !in.Count('|', subCount))
                return false;
            // The limit counts bytes, not characters, and is applied after the whole field was
            // consumed, so the cursor stays in step.
            big.m_strName.resize(std::min<size_t>(big.m_strName.size(), 127));
            big.m_cId = static_cast<char>(id);
            big.m_aSub.assign(subCount, {});
            for (tagNewsCategory& sub : big.m_aSub) {
                if (!in.Field('+', sub.m_strName) || !in.Number('+', id) || !in.Number('+', sub.m_nSelected))
                    return false;
                sub.m_strName.resize(std::min<size_t>(sub.m_strName.size(), 127));
                sub.m_cId = static_cast<char>(id);
            }
        }
    }
    return true;
}
