/*
 * Turns a page's tree of panes into a binary template image and builds the tree again from one. An
 * image is a header, a page block, one fixed-size record per node in pre-order, and then the
 * variable-length sections those records count. TemplateWriter fills records and sections in one
 * walk; TemplateReader takes the records in the same order while a single cursor moves through the
 * sections, so both sides must handle the sections in the same sequence. Any mismatch in a count,
 * key or marker is logged and refuses the whole image. The remaining functions wrap this with
 * version checks, size limits and file access.
 */
#include "pages/PageTemplate.h"

#include <algorithm>
#include <cstring>

#include "common/FieldText.h"
#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "drawing/Graph.h"
#include "drawing/GraphRecord.h"
#include "market/DrawViewInfo.h"
#include "market/GB_ControlData.h"
#include "market/QuoteFieldTitles.h"
#include "pages/TemplateBytes.h"
#include "platform/Files.h"
#include "platform/Paths.h"

using tpt::ByteReader;
using tpt::ByteWriter;

namespace {

// Offsets inside a node record.
enum RecordOffset : int {
    // The fields are packed without alignment: two single bytes at 16 and 17 are followed by a
    // 32-bit word at 18. Writer and reader share these numbers, so moving one changes the file
    // format for both and makes saved pages unreadable.
    kKey = 0, kSplitType = 12, kActive = 16, kZoomed = 17, kViewType = 18, kRect = 22, kEndOfBranch = 38,
    kSaveValue = 39, kHScroll = 43, kVScroll = 44, kFontHeight = 45, kFlag1 = 49, kCodeCount = 50, kTitleCount = 54,
    kMarker1 = 78, kFontHeight1 = 80, kFontHeight2 = 84, kNewsCount = 88, kNewsSel = 92, kMarker2 = 112,
    kNoChart = 114, kFirstBar = 118, kCurPane = 122, kGrid = 126, kCrosshair = 127, kChartMode = 128, kCycle = 132,
    kMinutes = 136, kChartCode = 140, kExchange = 147, kBarsShown = 149, kBarWidth = 153, kKLinePanes = 157,
    kTimePanes = 161, kKLineGraphs = 165, kTimeGraphs = 169, kDisplayFlag = 173, kMarker3 = 194, kNodeCode = 196,
    kCodeParam = 203, kDecimal = 207, kExtra = 211, kFormRow = 215, kFormRow2 = 259, kTickColumn = 327,
    kMarker4 = 379, kHtmlIndex = 381, kCountry = 385, kMarker5 = 409,
};

// Only this many words of the second form row fit: 259 + 4 * 17 = 327, which is where the tick
// columns begin. An eighteenth word would overwrite the first tick column.
constexpr int kFormRow2Kept = 17;

// Refusals end up in the download log only; callers learn of them through a null, false or empty
// result.
void Refuse(const std::string& why) { WriteDownLoadLog("页面模板读取失败: " + why); }

// A code of six characters or fewer as its characters and zeros; a longer
// one as its first six bytes and a zero.
void PutPlainCode(ByteWriter& out, size_t at, std::string_view code) {
    out.PutText(at, code.substr(0, 6), 7);
}

// ---- Writing --------------------------------------------------------------

std::string CategoryTokens(const tag_news_template& news) {
    // Each selected sub-category becomes three bytes: big category 'A' with sub-category 'C' gives
    // "AC;". A sub-category under an unselected big category is left out even when it is selected
    // itself.
    std::string tokens;
    for (const tagBigNewsCategory& big : news.m_aBig) {
        if (big.m_nSelected != 1) continue;
        for (const tagNewsCategory& sub : big.m_aSub)
            if (sub.m_nSelected == 1) tokens += {big.m_cId, sub.m_cId, ';'};
    }
    return tokens;
}

// Builds the variable part of a news entry, which Payload takes apart again by the same kind
// number. Kind 0 holds category tokens, kind 1 the search text, and kind 2 both with '|' between
// them.
std::string NewsPayload(const tag_news_template& news) {
    std::string text = news.m_strText;
    // The slashes go into the file as semicolons, and SlashesBack reverses this on reading.
    std::replace(text.begin(), text.end(), '/', ';');
    switch (news.m_nKind) {
    case 0: return CategoryTokens(news);
    case 1: return text;
    case 2: return text + "|" + CategoryTokens(news);
    default: return {};  // NOTE: other kinds carry their kind and name only
    }
}

// Collects the two halves of the image separately, because the sections have to follow the last
// record while the walk produces both together. After a false result from Node the contents are
// partial and must not be used.
class TemplateWriter {
public:
    // The record area is allocated once and does not grow, so nodeCount must equal the number of
    // nodes that Node will visit; CountNodes follows the same child links to get it.
    explicit TemplateWriter(size_t nodeCount) : records_(nodeCount * tpt::kRecordSize) {}

    // Writes one node and then its subtree. The order of the sections below (codes, titles, news,
    // chart) is the order in which the reader's Record consumes them. Returns false when a news
    // section is too long, which abandons the whole save.
    bool Node(const CTree& node) {
        ByteWriter rec(tpt::kRecordSize);
        // Defaults go in first, so a field skipped below, such as the chart part of a pane without
        // a chart, still holds the value the reader expects.
        FreshRecord(rec);
        rec.PutBytes(kKey, std::string_view(node.m_szKey, 12));
        rec.Put32(kSplitType, node.m_nSplitType);
        rec.Put8(kActive, node.m_bActive ? 1 : 0);
        rec.Put8(kZoomed, node.m_nZoom ? 1 : 0);
        rec.Put32(kViewType, node.m_nPageViewType);
        rec.Put32(kRect, node.m_rcPane.left);
        rec.Put32(kRect + 4, node.m_rcPane.top);
        rec.Put32(kRect + 8, node.m_rcPane.right);
        rec.Put32(kRect + 12, node.m_rcPane.bottom);
        // This byte lets the reader rebuild the tree's shape: 1 says no child records follow this
        // one.
        rec.Put8(kEndOfBranch, node.IsLeaf() ? 1 : 0);
        rec.Put32(kSaveValue, node.m_nSaveValue);
        rec.Put8(kHScroll, node.m_bShowHScroll);
        rec.Put8(kVScroll, node.m_bShowVScroll);
        rec.Put32(kFontHeight, node.m_lfFont.height);
        rec.Put8(kFlag1, node.m_bFlag1);
        rec.Put32(kCodeCount, static_cast<int32_t>(node.m_CodeList.size()));
        // The title section always has the full number of slots, however few titles the node
        // shows, so it is written even for an empty list.
        rec.Put32(kTitleCount, CTree::kTitleSlots);
        const std::string_view key(node.m_szKey, 12);

        // A section exists only when its count is above zero. The reader decides by that count
        // whether to look for one, so writing an empty section here would shift everything after
        // it.
        if (!node.m_CodeList.empty()) {
            std::string body;
            for (const std::string& code : node.m_CodeList) body += PaddedCodeField(code);
            Section(key, body);
        }
        std::string titles;
        for (int k = 0; k < CTree::kTitleSlots; ++k) {
            const size_t slot = static_cast<size_t>(k);
            // A slot past the end of the list gets id -1, which the reader passes over as a title.
            // Its width is still stored, so widths survive for columns that are not shown.
            const int32_t id = slot < node.m_TitleList.size() ? FindQuoteFieldId(node.m_TitleList[slot]) : -1;
            titles += tpt::Le32(id) + tpt::Le32(node.m_nTitleWidth[slot]);
        }
        Section(key, titles);

        rec.Put32(kFontHeight1, node.m_nFontHeight1);
        rec.Put32(kFontHeight2, node.m_nFontHeight2);
        rec.Put32(kNewsCount, static_cast<int32_t>(node.m_NewsTemplate.size()));
        rec.PutBytes(kNewsSel, std::string_view(node.m_szNewsTemplateSel, sizeof node.m_szNewsTemplateSel));
        if (!node.m_NewsTemplate.empty()) {
            std::string body;
            for (const tag_news_template& news : node.m_NewsTemplate) {
                const std::string payload = NewsPayload(news);
                // The fixed part of an entry, with the payload's byte length at 24; the payload
                // itself follows directly. Entries therefore vary in size, and the reader can find
                // the next one only by adding that length.
                ByteWriter entry(tpt::kNewsEntrySize);
                entry.Put32(0, news.m_nKind);
                // Nineteen bytes at most, which leaves the twentieth for a terminating zero.
                entry.PutText(4, std::string_view(news.m_strName).substr(0, 19), 20);
                entry.Put32(24, static_cast<int32_t>(payload.size()));
                entry.Put16(48, tpt::kMarker);
                body += entry.Bytes() + payload;
            }
            // Checked before the section is appended. The false result travels up through every
            // recursive call and makes SavePageTemplate return nothing.
            if (body.size() > tpt::kNewsBodyLimit) return false;
            Section(key, body);
        }

        // Without chart data the "no chart" word keeps its default of 1, and the reader then skips
        // the chart fields and their sections.
        if (const CDrawViewInfo* info = node.DrawViewInfo()) Chart(rec, node, *info, key);

        rec.PutBytes(kNodeCode, FixedFieldText(node.m_szCode, sizeof node.m_szCode));
        rec.Put32(kCodeParam, node.m_nCodeParam);
        rec.Put32(kDecimal, node.m_nDecimal);
        rec.Put32(kExtra, node.m_nExtra);
        for (size_t i = 0; i < node.m_nFormRow.size(); ++i) rec.Put32(kFormRow + 4 * i, node.m_nFormRow[i]);
        for (size_t i = 0; i < kFormRow2Kept; ++i) rec.Put32(kFormRow2 + 4 * i, node.m_nFormRow2[i]);
        for (size_t i = 0; i < node.m_nTickColumn.size(); ++i) rec.Put32(kTickColumn + 4 * i, node.m_nTickColumn[i]);
        rec.Put32(kHtmlIndex, node.m_nHtmlIndex);
        rec.Put32(kCountry, node.m_nCountry);

        // The record is copied only now that it is complete, into the slot for its place in the
        // walk.
        std::memcpy(records_.data() + index_ * tpt::kRecordSize, rec.Bytes().data(), tpt::kRecordSize);
        // Advanced before the children are visited, so they take the following slots. A root with
        // two leaves fills slots 0, 1 and 2, in the order root, first child, second child.
        ++index_;
        if (node.m_pFirstChild && !Node(*node.m_pFirstChild)) return false;
        if (node.m_pSecondChild && !Node(*node.m_pSecondChild)) return false;
        return true;
    }

    std::string Records() const { return std::string(records_.begin(), records_.end()); }
    const std::string& Sections() const { return sections_; }

private:
    // Sets the values that are not zero in an untouched record. The markers are set nowhere else,
    // and the reader checks the last one, at 409, before it uses a record.
    static void FreshRecord(ByteWriter& rec) {
        rec.PutBytes(kKey, std::string(12, '*'));
        rec.Put32(kSplitType, -1);
        rec.Put8(kHScroll, 1);
        rec.Put8(kVScroll, 1);
        rec.Put16(kMarker1, tpt::kMarker);
        rec.Put16(kMarker2, tpt::kMarker);
        rec.Put32(kNoChart, 1);
        rec.Put32(kChartMode, 2);
        rec.Put32(kCycle, -1);
        rec.Put16(kMarker3, tpt::kMarker);
        rec.Put32(kCodeParam, -1);
        // Covers three neighbouring arrays in one run: 11 + 17 + 8 = 36 words from 215 up to 359.
        // It relies on the arrays lying back to back, so changing the size of one means changing
        // this count and the offsets.
        for (int i = 0; i < 11 + kFormRow2Kept + 8; ++i) rec.Put32(kFormRow + 4 * static_cast<size_t>(i), -1);
        rec.Put16(kMarker4, tpt::kMarker);
        rec.Put32(kHtmlIndex, -1);
        rec.Put16(kMarker5, tpt::kMarker);
    }

    // Wraps a body in the owner's 12-byte key and a 2-byte marker. Three 7-byte codes thus take 12
    // + 21 + 2 = 35 bytes. The key lets the reader notice when its cursor has drifted to another
    // node's data.
    void Section(std::string_view key, const std::string& body) {
        sections_ += key;
        sections_ += body;
        sections_ += tpt::Le16(tpt::kMarker);
    }

    // An entry uses its first 28 bytes and ends with its own marker at 48, in addition to the
    // marker that closes the section.
    static std::string PaneEntries(const std::vector<PANE>& panes) {
        std::string body;
        for (const PANE& pane : panes) {
            ByteWriter entry(tpt::kPaneEntrySize);
            entry.Put32(0, pane.m_nFlag);
            entry.Put32(4, pane.m_nIndexId);
            entry.Put32(8, pane.m_rcAlloc.left);
            entry.Put32(12, pane.m_rcAlloc.top);
            entry.Put32(16, pane.m_rcAlloc.right);
            entry.Put32(20, pane.m_rcAlloc.bottom);
            entry.Put32(24, pane.m_nExtra);
            entry.Put16(48, tpt::kMarker);
            body += entry.Bytes();
        }
        return body;
    }

    // The layout matches the version 12 branch of GraphRecords. The fields up to 76 are shared
    // with the older, shorter entries, so inserting anything before that point would break the
    // reading of both.
    static std::string GraphEntries(const std::vector<GraphFields>& graphs) {
        std::string body;
        for (const GraphFields& g : graphs) {
            ByteWriter entry(tpt::kGraphRecordSize);
            entry.Put32(0, g.m_nTypeId);
            // The direction is stored for type 1 only; other types write 0 whatever their field
            // holds, and the reader applies the same condition.
            entry.Put32(4, g.m_nTypeId == 1 && g.m_bDown ? 1 : 0);
            entry.Put32(8, g.m_nPane);
            for (int i = 0; i < 3; ++i) entry.PutDouble(12 + 8 * static_cast<size_t>(i), g.m_LgPoint[0][i]);
            for (int i = 0; i < 3; ++i) entry.PutDouble(36 + 8 * static_cast<size_t>(i), g.m_LgPoint[1][i]);
            entry.Put32(60, g.m_nPointCount);
            entry.Put8(64, g.m_bShowValue);
            entry.Put32(65, g.m_nCycle);
            PutPlainCode(entry, 69, g.m_strCode);
            entry.PutDouble(76, g.m_dSlope);
            entry.Put32(84, g.m_nLineCount);
            entry.Put32(88, g.m_crColor);
            entry.Put32(92, g.m_nCycleBars);
            entry.Put32(96, g.m_nCycleWidth);
            entry.PutText(100, std::string_view(g.m_szText).substr(0, 20), 21);
            entry.Put32(121, g.m_nLineStyle);
            entry.Put32(125, g.m_nDrawType);
            entry.Put16(149, tpt::kMarker);
            body += entry.Bytes();
        }
        return body;
    }

    // Fills the chart fields of the record and appends up to four sections: panes, intraday panes,
    // and the drawn objects of each. ChartData reads them back in exactly this order.
    void Chart(ByteWriter& rec, const CTree& node, const CDrawViewInfo& info, std::string_view key) {
        rec.Put32(kNoChart, 0);
        rec.Put32(kFirstBar, info.m_nView4);
        rec.Put32(kCurPane, info.m_nCurPane);
        rec.Put8(kGrid, info.m_byView10);
        rec.Put8(kCrosshair, info.m_byView11);
        rec.Put32(kChartMode, 2);
        rec.Put32(kCycle, info.m_nCycle);
        rec.Put32(kMinutes, info.m_nView16);
        PutPlainCode(rec, kChartCode, info.m_strCode);
        // Narrowed to 16 bits; the reader extends the sign again, so a market number of -1 is
        // stored as 0xFFFF and comes back as -1.
        rec.Put16(kExchange, static_cast<uint16_t>(info.m_nMarketNo));
        rec.Put32(kBarsShown, info.m_nView6);
        rec.PutFloat(kBarWidth, info.m_fView8);
        rec.Put32(kKLinePanes, static_cast<int32_t>(info.m_aPane.size()));
        rec.Put32(kTimePanes, static_cast<int32_t>(info.m_aIntradayPane.size()));
        // The drawn objects are flattened to plain fields first, so the counts in the record come
        // from the same vectors that the sections are written from.
        const std::vector<GraphFields> kline = FieldsOf(info.m_lstGraph);
        const std::vector<GraphFields> time = FieldsOf(info.m_lstGraph2);
        rec.Put32(kKLineGraphs, static_cast<int32_t>(kline.size()));
        rec.Put32(kTimeGraphs, static_cast<int32_t>(time.size()));
        rec.Put8(kDisplayFlag, info.m_byViewFlag0 ? 1 : 0);
        if (!info.m_aPane.empty()) Section(key, PaneEntries(info.m_aPane));
        if (!info.m_aIntradayPane.empty()) Section(key, PaneEntries(info.m_aIntradayPane));
        if (!kline.empty()) Section(key, GraphEntries(kline));
        if (!time.empty()) Section(key, GraphEntries(time));
    }

    std::vector<char> records_;
    std::string sections_;
    size_t index_ = 0;
};

// Counts the node itself and everything below it. The result both sizes the writer's record area
// and becomes the node count in the page block.
size_t CountNodes(const CTree& node) {
    size_t count = 1;
    if (node.m_pFirstChild) count += CountNodes(*node.m_pFirstChild);
    if (node.m_pSecondChild) count += CountNodes(*node.m_pSecondChild);
    return count;
}

// ---- Reading --------------------------------------------------------------

// The news-type file's categories: "[id,name]" lines open a big category,
// "XY,name," lines give its sub-categories.
struct NewsTypeLine {
    bool big = false;
    char id = 0;
    char subId = 0;
    std::string name;
};

// Splits the text into lines, trims blanks and carriage returns, and keeps the file's order, which
// matters because a sub-category belongs to the big category last opened above it. Lines in
// neither form are dropped without notice.
std::vector<NewsTypeLine> ParseNewsTypes(std::string_view text) {
    std::vector<NewsTypeLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        line = TrimLeft(TrimRight(line, " \t\r"), " \t");
        if (line.size() >= 3 && line.front() == '[') {
            // NOTE: the shipped file separates id and name by a blank, the
            // older form by a comma; both read.
            const size_t close = line.find(']');
            // The name starts at index 3, past the bracket, the id and one separator: "[A Metals]"
            // gives id 'A' and "Metals". A missing bracket takes the rest of the line. For "[A]"
            // the length 2 - 3 wraps to the largest size_t, and substr stops at the line's end
            // with an empty name.
            NewsTypeLine big{true, line[1], 0, std::string(line.substr(3, close == std::string_view::npos ? std::string_view::npos : close - 3))};
            lines.push_back(big);
        } else if (line.size() >= 3 && line[2] == ',') {
            // "AB,Gold," gives big id 'A', sub id 'B' and the name "Gold"; the closing comma is
            // optional.
            std::string_view name = line.substr(3);
            if (!name.empty() && name.back() == ',') name.remove_suffix(1);
            lines.push_back({false, line[0], line[1], std::string(name)});
        }
    }
    return lines;
}

// Starts a selected big category with all 26 sub-categories present but unselected, each carrying
// the big category's name until SelectNewsCategory replaces it with the proper one.
tagBigNewsCategory NewBigCategory(char id, const std::string& name) {
    tagBigNewsCategory big;
    big.m_cId = id;
    big.m_nSelected = 1;
    big.m_strName = name;
    for (char sub = 'A'; sub <= 'Z'; ++sub) big.m_aSub.push_back({sub, 0, name});
    return big;
}

// Selects what one token names: its first byte is the big category, its second the sub-category,
// and further bytes are ignored. The token is looked up in the type lines, so a sub-category the
// file does not list stays unselected.
void SelectNewsCategory(const std::vector<NewsTypeLine>& types, tag_news_template& news, std::string_view token) {
    if (token.size() < 2) return;
    // The big category whose lines are being read, or null while the lines belong to another one.
    // Sub-category lines count only while it is set.
    tagBigNewsCategory* current = nullptr;
    for (const NewsTypeLine& line : types) {
        if (line.big) {
            if (line.id != token[0]) {
                current = nullptr;
                continue;
            }
            auto found = std::find_if(news.m_aBig.begin(), news.m_aBig.end(),
                                      [&](const tagBigNewsCategory& big) { return big.m_cId == line.id; });
            // Several tokens may share a big category, so an existing one is reused: "AB;AC;"
            // creates 'A' once and selects two of its sub-categories.
            if (found == news.m_aBig.end()) {
                news.m_aBig.push_back(NewBigCategory(line.id, line.name));
                // Taken after the push_back, because growing the vector can move its elements and
                // leave earlier pointers dangling.
                current = &news.m_aBig.back();
            } else {
                current = &*found;
            }
        } else if (current && line.id == token[0] && line.subId == token[1]) {
            for (tagNewsCategory& sub : current->m_aSub)
                if (sub.m_cId == line.subId) {
                    sub.m_nSelected = 1;
                    sub.m_strName = line.name;
                }
            return;
        }
    }
}

// Adds every category of the file as selected. Here a big category gets just the sub-categories
// listed for it, not the 26 letters NewBigCategory prepares. Sub-category lines before the first
// big category have no owner and are dropped.
void LoadAllNewsCategories(const std::vector<NewsTypeLine>& types, tag_news_template& news) {
    for (const NewsTypeLine& line : types) {
        if (line.big) {
            news.m_aBig.push_back({line.id, 1, line.name, {}});
        } else if (!news.m_aBig.empty()) {
            news.m_aBig.back().m_aSub.push_back({line.subId, 1, line.name});
        }
    }
}

// Each token must end with a semicolon. "AB;AC;" is cut at 2 and 5 into "AB" and "AC", while a
// last piece without a semicolon is ignored.
void ApplyTokens(const std::vector<NewsTypeLine>& types, tag_news_template& news, std::string_view tokens) {
    size_t start = 0;
    for (size_t semi = tokens.find(';'); semi != std::string_view::npos; semi = tokens.find(';', start)) {
        SelectNewsCategory(types, news, tokens.substr(start, semi - start));
        start = semi + 1;
    }
}

std::string SlashesBack(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ';', '/');
    return out;
}

// Reads one image. The records are addressed by index, the sections only through cursor_, which
// moves forward as each node takes its own. The context is held by reference and must outlive the
// reader.
class TemplateReader {
public:
    TemplateReader(std::string_view image, int version, const TptReadContext& context)
        : in_(image), version_(version), context_(context) {}

    std::unique_ptr<CTree> Read(TptPageBlock* block) {
        // Version 10 has a shorter page block without the colours, so everything after it starts
        // earlier.
        const size_t blockSize = version_ == 10 ? tpt::kOldPageBlockSize : tpt::kPageBlockSize;
        const size_t recordsStart = tpt::kHeaderSize + blockSize;
        if (!in_.Has(tpt::kHeaderSize, blockSize)) return Fail("页面块不完整");
        if (in_.Get16(tpt::kHeaderSize + blockSize - 2) != tpt::kMarker) return Fail("页面块没有结束标记");
        // Read as a signed 16-bit number, so a stored count above 0x7FFF turns negative and is
        // refused. SavePageTemplate keeps to the same limit.
        const int count = static_cast<int16_t>(in_.Get16(tpt::kHeaderSize));
        if (count <= 0) return Fail("节点数不是正数");
        // Checked once for all records, so the fixed offsets used in Record stay inside the image.
        if (!in_.Has(recordsStart, static_cast<size_t>(count) * tpt::kRecordSize)) return Fail("节点记录超出文件");
        // The caller may pass null when it wants only the tree. A version 10 image leaves the
        // caller's colours untouched.
        if (block) {
            block->m_bLinked = in_.Get32(tpt::kHeaderSize + 2);
            block->m_bLocked = in_.Get32(tpt::kHeaderSize + 6);
            if (blockSize == tpt::kPageBlockSize)
                for (size_t i = 0; i < block->m_crColors.size(); ++i)
                    block->m_crColors[i] = in_.Get32(tpt::kHeaderSize + 10 + 4 * i);
        }
        // The sections begin after the last counted record, even if the tree turns out to be
        // complete before all the records are used.
        cursor_ = recordsStart + static_cast<size_t>(count) * tpt::kRecordSize;
        std::unique_ptr<CTree> root;
        // The node that the next record will be attached to; null only before the root.
        CTree* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            const size_t at = recordsStart + static_cast<size_t>(i) * tpt::kRecordSize;
            std::unique_ptr<CTree> node = Record(at);
            if (!node) return nullptr;
            // Kept as a plain pointer because the unique_ptr is moved into the tree just below.
            CTree* placed = node.get();
            if (!previous) {
                CTree::ReplaceFirstAsterisk(node->m_szKey, '0');
                root = std::move(node);
            } else {
                // The key is rebuilt from the parent's instead of being taken from the file. Under
                // a parent whose key starts "0**" the first child starts "00*" and the second
                // "01*". The stored key serves only to match sections.
                std::memcpy(node->m_szKey, previous->m_szKey, sizeof node->m_szKey);
                node->m_pParent = previous;
                if (!previous->m_pFirstChild) {
                    CTree::ReplaceFirstAsterisk(node->m_szKey, '0');
                    previous->m_pFirstChild = std::move(node);
                } else {
                    CTree::ReplaceFirstAsterisk(node->m_szKey, '1');
                    previous->m_pSecondChild = std::move(node);
                }
            }
            previous = placed;
            if (in_.Get8(at + kEndOfBranch) == 1) {
                // After a leaf, climb to the nearest ancestor that still has no second child. With
                // a root and two leaves, the first leaf leads back to the root; after the second
                // the root is full, its parent is null, and the tree is complete.
                previous = placed->Parent();
                while (previous && previous->m_pSecondChild) previous = previous->Parent();
                if (!previous) return Complete(std::move(root));
            }
        }
        // Reached when the records run out while a place is still open; Complete then refuses a
        // node left with only one child.
        return Complete(std::move(root));
    }

private:
    // Lets a caller log the reason and return null in one statement.
    std::unique_ptr<CTree> Fail(const std::string& why) {
        Refuse(why);
        return nullptr;
    }

    // NOTE: a split node left with one pane cannot be laid out; such an
    // image is refused rather than shown half-built.
    std::unique_ptr<CTree> Complete(std::unique_ptr<CTree> root) {
        bool whole = true;
        ForEachNode(root.get(), [&](CTree& node) {
            // A node must have both children or neither, so leaves pass.
            if (static_cast<bool>(node.m_pFirstChild) != static_cast<bool>(node.m_pSecondChild)) whole = false;
        });
        if (!whole) return Fail("分割节点只有一个窗格");
        return root;
    }

    bool KeyMatches(size_t at, std::string_view key) const {
        // The range is tested first, so a cursor near the end of the image gives false instead of
        // a read past it.
        return in_.Has(at, 12) && in_.Text(at, 12) == key;
    }

    // Checks the key and the end marker of a section of `count` entries of
    // `size` bytes and returns its body's offset.
    std::optional<size_t> Section(std::string_view key, int32_t count, size_t size, const char* what) {
        // The product is formed in 64 bits and compared with the image size before any offset is
        // computed from it, so a huge count cannot wrap round to a small one.
        if (count < 0 || static_cast<uint64_t>(count) * size > in_.Size()) {
            Refuse(std::string(what) + "数目超出范围");
            return std::nullopt;
        }
        // With the cursor at 1000 and three 7-byte codes, the body starts at 1012, the marker lies
        // at 1033 and the next section begins at 1035.
        const size_t body = cursor_ + 12;
        const size_t end = body + static_cast<size_t>(count) * size;
        if (!KeyMatches(cursor_, key) || !in_.Has(end, 2) || in_.Get16(end) != tpt::kMarker) {
            Refuse(std::string(what) + "段的键或结束标记不符");
            return std::nullopt;
        }
        // Moved only on success. The caller reads its entries from the returned offset, since the
        // cursor already stands at the next section.
        cursor_ = end + 2;
        return body;
    }

    // Builds one node without its parent, children or tree key, which Read supplies. The optional
    // sections must be taken in the writer's order, because each one leaves the cursor where the
    // next begins.
    std::unique_ptr<CTree> Record(size_t at) {
        if (in_.Get8(at + 409) != 0x55 || in_.Get8(at + 410) != 0x55) return Fail("节点记录没有结束标记");
        auto node = std::make_unique<CTree>();
        const std::string key = in_.Text(at, 12);
        node->m_nSplitType = in_.Get32(at + kSplitType);
        node->m_bActive = in_.Get8(at + kActive);
        node->m_nZoom = in_.Get8(at + kZoomed);
        node->m_nPageViewType = in_.Get32(at + kViewType);
        node->m_rcPane = {in_.Get32(at + kRect), in_.Get32(at + kRect + 4), in_.Get32(at + kRect + 8),
                          in_.Get32(at + kRect + 12)};
        node->m_nSaveValue = in_.Get32(at + kSaveValue);
        node->m_bShowHScroll = in_.Get8(at + kHScroll);
        node->m_bShowVScroll = in_.Get8(at + kVScroll);
        node->m_bFlag1 = in_.Get8(at + kFlag1);
        const int32_t height = in_.Get32(at + kFontHeight);
        // A stored height of -14 is loaded as -15; other heights are taken as they are.
        node->m_lfFont.height = height == -14 ? -15 : height;

        // A count of zero or less means that no section was written, so the cursor must stay where
        // it is.
        if (const int32_t n = in_.Get32(at + kCodeCount); n > 0) {
            const auto body = Section(key, n, 7, "代码");
            if (!body) return nullptr;
            node->m_CodeList.clear();
            for (int32_t k = 0; k < n; ++k) {
                const std::string code = in_.CText(*body + 7 * static_cast<size_t>(k), 7);
                // Codes the program does not know are dropped here, so the list can come out
                // shorter than the stored count.
                if (Known(code)) node->m_CodeList.push_back(code);
            }
        }
        // The context's extra codes are appended after the stored ones, on every node, without
        // duplicates and under the same check for known codes.
        for (const std::string& code : context_.sectionCodes)
            if (std::find(node->m_CodeList.begin(), node->m_CodeList.end(), code) == node->m_CodeList.end() &&
                Known(code))
                node->m_CodeList.push_back(code);

        if (const int32_t n = in_.Get32(at + kTitleCount); n > 0) {
            // The loop below uses k as an index into the node's per-slot arrays, so a larger count
            // must be refused before it starts.
            if (n > CTree::kTitleSlots) return Fail("列标题对超过70个");
            const auto body = Section(key, n, 8, "列标题");
            if (!body) return nullptr;
            node->m_TitleList.clear();
            for (int32_t k = 0; k < n; ++k) {
                const int32_t id = in_.Get32(*body + 8 * static_cast<size_t>(k));
                node->m_nTitleId[static_cast<size_t>(k)] = id;
                node->m_nTitleWidth[static_cast<size_t>(k)] = in_.Get32(*body + 8 * static_cast<size_t>(k) + 4);
                // An id of -1 marks an unused slot. An id must also be below the stored slot count
                // and inside the title table; any other adds no title, though its id and width are
                // kept in the slot.
                if (id >= 0 && id < n && id < static_cast<int32_t>(QuoteFieldTitle.size()))
                    node->m_TitleList.push_back(QuoteFieldTitle[static_cast<size_t>(id)]);
            }
        }

        node->m_nFontHeight1 = in_.Get32(at + kFontHeight1);
        node->m_nFontHeight2 = in_.Get32(at + kFontHeight2);
        std::memcpy(node->m_szNewsTemplateSel, in_.Text(at + kNewsSel, 20).data(), 20);
        if (const int32_t n = in_.Get32(at + kNewsCount); n > 0 && !NewsTemplates(*node, key, n)) return nullptr;

        // Zero means a chart is present, which is the reverse of what a plain flag would suggest.
        if (in_.Get32(at + kNoChart) == 0 && !ChartData(*node, at, key)) return nullptr;

        std::memcpy(node->m_szCode, in_.CText(at + kNodeCode, 7).c_str(), std::min<size_t>(7, in_.CText(at + kNodeCode, 7).size()));
        node->m_nCodeParam = in_.Get32(at + kCodeParam);
        node->m_nDecimal = in_.Get32(at + kDecimal);
        node->m_nExtra = in_.Get32(at + kExtra);
        for (size_t i = 0; i < node->m_nFormRow.size(); ++i) node->m_nFormRow[i] = in_.Get32(at + kFormRow + 4 * i);
        for (size_t i = 0; i < kFormRow2Kept; ++i) node->m_nFormRow2[i] = in_.Get32(at + kFormRow2 + 4 * i);
        for (size_t i = 0; i < node->m_nTickColumn.size(); ++i)
            node->m_nTickColumn[i] = in_.Get32(at + kTickColumn + 4 * i);
        node->m_nHtmlIndex = in_.Get32(at + kHtmlIndex);
        node->m_nCountry = in_.Get32(at + kCountry);
        return node;
    }

    // Without a lookup function in the context every code is accepted.
    bool Known(const std::string& code) const { return !context_.knownCode || context_.knownCode(code); }

    // Reads the news section, which cannot go through Section: its entries differ in length, so
    // the closing marker is found only after walking through all of them.
    bool NewsTemplates(CTree& node, std::string_view key, int32_t count) {
        if (static_cast<uint64_t>(count) * tpt::kNewsEntrySize > in_.Size()) {
            Refuse("新闻模板数目超出范围");
            return false;
        }
        // When the key does not match, the entries are skipped and the marker is expected right
        // after these 12 bytes. A section of key and marker alone thus leaves the node without
        // templates, and anything else fails at the marker check.
        const bool keyMatches = KeyMatches(cursor_, key);
        cursor_ += 12;
        if (keyMatches) {
            // The category file is needed only when there are entries to interpret, and it is read
            // again for each node that has them. Without it the whole page is refused.
            const std::optional<std::string> typesText = context_.newsTypes ? context_.newsTypes() : std::nullopt;
            if (!typesText) {
                Refuse("打不开newsType.dat");
                return false;
            }
            const std::vector<NewsTypeLine> types = ParseNewsTypes(*typesText);
            node.m_NewsTemplate.assign(static_cast<size_t>(count), {});
            for (tag_news_template& news : node.m_NewsTemplate) {
                if (!in_.Has(cursor_, tpt::kNewsEntrySize) || in_.Get16(cursor_ + 48) != tpt::kMarker) {
                    Refuse("新闻模板项没有结束标记");
                    return false;
                }
                news.m_nKind = in_.Get32(cursor_);
                news.m_strName = in_.CText(cursor_ + 4, 20);
                const int32_t length = in_.Get32(cursor_ + 24);
                cursor_ += tpt::kNewsEntrySize;
                // The length comes from the file, so its sign and range are checked before it is
                // used to read or to move the cursor.
                if (length < 0 || !in_.Has(cursor_, static_cast<size_t>(length))) {
                    Refuse("新闻模板内容长度超出范围");
                    return false;
                }
                const std::string payload = in_.CText(cursor_, static_cast<size_t>(length));
                // Moves by the stored length, whatever the kind makes of the payload, so an entry
                // of an unknown kind does not disturb the next one.
                cursor_ += static_cast<size_t>(length);
                Payload(types, news, payload);
            }
        }
        if (!in_.Has(cursor_, 2) || in_.Get16(cursor_) != tpt::kMarker) {
            Refuse("新闻模板段没有结束标记");
            return false;
        }
        cursor_ += 2;
        return true;
    }

    // The counterpart of NewsPayload; the entry's kind must already be set. Kinds other than 0, 1
    // and 2 keep just their kind and name.
    static void Payload(const std::vector<NewsTypeLine>& types, tag_news_template& news, const std::string& payload) {
        switch (news.m_nKind) {
        case 1:
            news.m_strText = SlashesBack(payload);
            // A pure text search stores no categories, so all of them count as selected.
            LoadAllNewsCategories(types, news);
            break;
        case 0: ApplyTokens(types, news, payload); break;
        case 2: {
            const size_t bar = payload.find('|');
            // A kind 2 payload without the bar leaves both the text and the categories empty.
            if (bar == std::string::npos) break;
            news.m_strText = SlashesBack(std::string_view(payload).substr(0, bar));
            // "gold;oil|AB;" gives the text "gold/oil" and selects sub-category 'B' of 'A'. With
            // nothing after the bar, as in "gold|", every category is selected.
            if (bar + 1 == payload.size())
                LoadAllNewsCategories(types, news);
            else
                ApplyTokens(types, news, std::string_view(payload).substr(bar + 1));
            break;
        }
        default: break;
        }
    }

    // Appends to the given vector without clearing it; ChartData empties both pane lists
    // beforehand.
    bool Panes(std::string_view key, int32_t count, std::vector<PANE>& panes) {
        const auto body = Section(key, count, tpt::kPaneEntrySize, "图表窗格");
        if (!body) return false;
        for (int32_t k = 0; k < count; ++k) {
            const size_t at = *body + tpt::kPaneEntrySize * static_cast<size_t>(k);
            if (in_.Get16(at + 48) != tpt::kMarker) {
                Refuse("图表窗格项没有结束标记");
                return false;
            }
            PANE pane{};
            pane.m_nFlag = in_.Get32(at);
            pane.m_nIndexId = in_.Get32(at + 4);
            pane.m_rcAlloc = {in_.Get32(at + 8), in_.Get32(at + 12), in_.Get32(at + 16), in_.Get32(at + 20)};
            pane.m_nExtra = in_.Get32(at + 24);
            panes.push_back(pane);
        }
        return true;
    }

    bool Graphs(std::string_view key, int32_t count, std::list<CDrawnObject*>& list) {
        std::vector<GraphFields> graphs;
        // All entries are read into plain fields before any object is added, so a failed section
        // leaves the list as it was.
        if (!GraphRecords(key, count, graphs)) return false;
        AppendGraphs(graphs, list);
        return true;
    }

    bool GraphRecords(std::string_view key, int32_t count, std::vector<GraphFields>& graphs) {
        // Entries older than version 12 are shorter, and a wrong size would put every following
        // entry and the closing marker at the wrong offset.
        const size_t size = version_ == 12 ? tpt::kGraphRecordSize : tpt::kOldGraphRecordSize;
        if (count < 0 || static_cast<uint64_t>(count) * size > in_.Size()) {
            Refuse("画线数目超出范围");
            return false;
        }
        const size_t end = cursor_ + 12 + size * static_cast<size_t>(count);
        if (!KeyMatches(cursor_, key) || !in_.Has(end, 2) || in_.Get16(end) != tpt::kMarker) {
            // A section written as key and marker only reads as empty.
            if (!in_.Has(cursor_, 14)) {
                Refuse("画线段超出文件");
                return false;
            }
            cursor_ += 14;
            return true;
        }
        for (int32_t k = 0; k < count; ++k) {
            const size_t at = cursor_ + 12 + size * static_cast<size_t>(k);
            // The marker is the last two bytes of an entry in either size, so its place is counted
            // from the end.
            if (in_.Get16(at + size - 2) != tpt::kMarker) {
                Refuse("画线项没有结束标记");
                return false;
            }
            GraphFields g;
            g.m_nTypeId = in_.Get32(at);
            g.m_bDown = g.m_nTypeId == 1 && in_.Get32(at + 4) == 1 ? 1 : 0;
            g.m_nPane = in_.Get32(at + 8);
            for (int i = 0; i < 3; ++i) g.m_LgPoint[0][i] = in_.GetDouble(at + 12 + 8 * static_cast<size_t>(i));
            for (int i = 0; i < 3; ++i) g.m_LgPoint[1][i] = in_.GetDouble(at + 36 + 8 * static_cast<size_t>(i));
            g.m_nPointCount = in_.Get32(at + 60);
            g.m_bShowValue = in_.Get8(at + 64);
            g.m_nCycle = in_.Get32(at + 65);
            g.m_strCode = in_.CText(at + 69, 7);
            // The older entry stops after the code at 69 to 75, so the fields from 76 onwards
            // exist only in version 12.
            if (version_ == 12) {
                g.m_dSlope = in_.GetDouble(at + 76);
                g.m_nLineCount = in_.Get32(at + 84);
                g.m_crColor = in_.Get32(at + 88);
                g.m_nCycleBars = in_.Get32(at + 92);
                g.m_nCycleWidth = in_.Get32(at + 96);
                g.m_szText = in_.CText(at + 100, 21);
                g.m_nLineStyle = in_.Get32(at + 121);
                g.m_nDrawType = in_.Get32(at + 125);
            } else {
                g.m_nDrawType = -1;  // an older page's objects keep no kind: never hit
            }
            graphs.push_back(g);
        }
        cursor_ = end + 2;
        return true;
    }

    // Reads the chart fields and then up to four sections in the order in which Chart wrote them.
    // The data reaches the node only at the end, so a failure on the way hands over nothing
    // half-read.
    bool ChartData(CTree& node, size_t at, std::string_view key) {
        auto info = std::make_unique<CDrawViewInfo>();
        // Panes the new object may already hold would otherwise stand in front of those from the
        // file.
        info->m_aPane.clear();
        info->m_aIntradayPane.clear();
        info->m_nView4 = in_.Get32(at + kFirstBar);
        info->m_nCurPane = in_.Get32(at + kCurPane);
        info->m_byView10 = in_.Get8(at + kGrid);
        info->m_byView11 = in_.Get8(at + kCrosshair);
        // Fixed at 2, like the value the writer stores; the word in the record is not consulted.
        info->m_nView15 = 2;
        info->m_nCycle = in_.Get32(at + kCycle);
        info->m_nView16 = in_.Get32(at + kMinutes);
        info->m_strCode = in_.CText(at + kChartCode, 7);
        info->m_nMarketNo = static_cast<int16_t>(in_.Get16(at + kExchange));
        info->m_byViewFlag0 = in_.Get8(at + kDisplayFlag);
        info->m_nView6 = in_.Get32(at + kBarsShown);
        info->m_fView8 = in_.GetFloat(at + kBarWidth);
        if (const int32_t n = in_.Get32(at + kKLinePanes); n > 0 && !Panes(key, n, info->m_aPane)) return false;
        if (const int32_t n = in_.Get32(at + kTimePanes); n > 0 && !Panes(key, n, info->m_aIntradayPane)) return false;
        if (const int32_t n = in_.Get32(at + kKLineGraphs); n > 0 && !Graphs(key, n, info->m_lstGraph)) return false;
        if (const int32_t n = in_.Get32(at + kTimeGraphs); n > 0 && !Graphs(key, n, info->m_lstGraph2)) return false;
        node.SetDrawViewInfo(std::move(info));
        return true;
    }

    ByteReader in_;
    int version_;
    const TptReadContext& context_;
    size_t cursor_ = 0;
};

}  // namespace

// The version is the 16-bit number in bytes 6 and 7, high byte first and signed: bytes 0 and 12
// give 12. An image too short to hold it gives 0, which RestorePageContent refuses.
int TemplateVersion(std::string_view image) {
    if (image.size() < 8) return 0;
    return static_cast<int16_t>(static_cast<int8_t>(image[6]) * 256 + static_cast<uint8_t>(image[7]));
}

// The four plus signs cover the version bytes as well. TemplateVersion would make 43 * 256 + 43 =
// 11051 of them, which is no version the binary reader accepts.
bool IsTextTemplate(std::string_view image) { return image.size() >= 8 && image.substr(4, 4) == "++++"; }

// Always seven bytes: "AU" becomes "AU", four blanks and a zero, and a longer code is cut to six
// characters. The blanks are the difference from PutPlainCode, which fills with zeros.
std::string PaddedCodeField(std::string_view code) {
    std::string field(code.substr(0, 6));
    field.resize(6, ' ');
    field.push_back('\0');
    return field;
}

// Builds the whole image in memory and returns nothing when the tree has too many nodes, a news
// section is too long or the result exceeds the size limit.
std::optional<std::string> SavePageTemplate(const CTree& root, const TptPageBlock& block) {
    const size_t count = CountNodes(root);
    // The count is stored in 16 bits and read back as signed, so 32767 is the most the reader
    // accepts.
    if (count > 0x7FFF) return std::nullopt;
    TemplateWriter writer(count);
    if (!writer.Node(root)) return std::nullopt;
    ByteWriter header(tpt::kHeaderSize);
    header.Put8(7, tpt::kWrittenVersion);
    ByteWriter page(tpt::kPageBlockSize);
    page.Put16(0, static_cast<uint16_t>(count));
    page.Put32(2, block.m_bLinked);
    page.Put32(6, block.m_bLocked);
    // The colours start at 10 and the marker sits at 430, which leaves room for (430 - 10) / 4 =
    // 105 words.
    for (size_t i = 0; i < block.m_crColors.size(); ++i) page.Put32(10 + 4 * i, block.m_crColors[i]);
    page.Put16(430, tpt::kMarker);
    std::string image = header.Bytes() + page.Bytes() + writer.Records() + writer.Sections();
    // The same limit applies in ReadTemplateFile, so an image that passes here is not refused
    // there for its size.
    if (image.size() > tpt::kImageLimit) return std::nullopt;
    return image;
}

// Returns null for an unknown version or any damage, and turns exceptions into a logged refusal.
// The block is filled before the records are read, so it may already have changed when the result
// is null.
std::unique_ptr<CTree> RestorePageContent(std::string_view image, int version, const TptReadContext& context,
                                          TptPageBlock* block) {
    if (version != 10 && version != 11 && version != 12) {
        Refuse("不认识的版本 " + std::to_string(version));
        return nullptr;
    }
    try {
        return TemplateReader(image, version, context).Read(block);
    } catch (const std::exception& error) {
        Refuse(error.what());
        return nullptr;
    }
}

// The image is finished before the file is touched, so a refused save leaves an existing file as
// it was.
bool WritePageTemplateFile(std::string_view path, const CTree& root, const TptPageBlock& block) {
    const std::optional<std::string> image = SavePageTemplate(root, block);
    if (!image) {
        WriteDownLoadLog("页面模板太大,没有保存: " + std::string(path));
        return false;
    }
    return platform::WriteWholeFile(path, *image);
}

// Uses a temporary template to gather the full category list, with every entry selected.
std::vector<tagBigNewsCategory> AllNewsCategories(std::string_view newsTypesText) {
    tag_news_template all;
    LoadAllNewsCategories(ParseNewsTypes(newsTypesText), all);
    return all.m_aBig;
}

std::optional<std::string> ReadTemplateFile(std::string_view path, std::string* reason) {
    bool tooLarge = false;
    std::optional<std::string> image = platform::ReadWholeFileWithin(path, tpt::kImageLimit, &tooLarge);
    // The reason is set only on failure, so a caller's earlier text stays there after a successful
    // read.
    if (!image && reason) *reason = tooLarge ? "文件过大" : "文件不能读取";
    return image;
}

TptReadContext ProgramReadContext() {
    TptReadContext context;
    context.knownCode = [](std::string_view code) {
        // Codes in the file are padded with blanks to six characters, so these are trimmed before
        // the lookup.
        return FindCodeInfo(TrimRight(code)) != nullptr;
    };
    // The file is read each time the function is called, so a changed category file takes effect
    // at the next page load.
    context.newsTypes = [] { return platform::ReadWholeFile(platform::InstallPath("newsType.dat").string()); };
    return context;
}
