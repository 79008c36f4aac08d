/*
 * Rebuilds a page's tree from the text form and picks the colours that an opened page takes from
 * either form. RestoreTextTemplate checks the image and cuts off its head; TextReader then runs
 * one TextCursor through the body. Each read moves the cursor's position, so the node's parts must
 * be read in the order in which they stand. Nodes are hung onto the tree as they come, and the
 * page tail is read last. A node list that breaks off or lacks a needed mark throws TextRefusal,
 * which ends as one log line and a null tree.
 */
#include "pages/TextTemplate.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "chart/IndexPropSheet.h"
#include "pages/PageViewType.h"
#include "common/LogWriters.h"
#include "drawing/Graph.h"
#include "drawing/GraphRecord.h"
#include "market/DrawViewInfo.h"
#include "pages/NewsSettingsText.h"

namespace {

// The version digits and the "++++"; cursor positions count from the body behind them.
constexpr size_t kHeadSize = 8;
constexpr int kMaxTitlePairs = CTree::kTitleSlots;

// Thrown where the text ends before what it promised; the reader's caller
// turns it into a refusal of the whole image.
struct TextRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Refuse(const std::string& why) { WriteDownLoadLog("文本页面模板读取失败: " + why); }

// The body's fields, each ended by '/', read from a shared position.
class TextCursor {
public:
    // `text` may run on past `end`: TextReader passes the whole body and the place of its last
    // '{'.
    TextCursor(std::string_view text, size_t end) : text_(text), end_(end) {}

    std::string Field() {
        const size_t slash = text_.find('/', at_);
        // A slash at or past the end does not count, so a cut field never runs on into the page
        // tail.
        if (slash == std::string_view::npos || slash >= end_) throw TextRefusal("字段没有结束的/");
        std::string field(text_.substr(at_, slash - at_));
        at_ = slash + 1;
        return field;
    }
    // A field that is empty or starts with no number reads as 0; it is not refused.
    int Int() { return std::atoi(Field().c_str()); }
    double Real() { return std::atof(Field().c_str()); }
    bool Flag() { return Field() == "1"; }
    void Skip(int fields) {
        for (int i = 0; i < fields; ++i) Field();
    }
    // `count` characters taken as they stand.
    std::string Chars(size_t count) {
        // SkipBranchEnd can leave the position past the end; without the min the unsigned
        // subtraction would wrap to a huge remainder.
        if (count > end_ - std::min(at_, end_)) throw TextRefusal("文本在字段中间结束");
        std::string chars(text_.substr(at_, count));
        at_ += count;
        return chars;
    }
    char Char() { return Chars(1)[0]; }
    // The four characters of an end-of-branch mark; the last one of the
    // tree reaches past the node list's end.
    void SkipBranchEnd() { at_ += std::min<size_t>(4, text_.size() - at_); }
    // Only the mark's first character must lie before the end, because the end can be the second
    // brace of the last "{{".
    bool At(std::string_view mark) const { return at_ < end_ && text_.substr(at_, mark.size()) == mark; }
    void Expect(std::string_view mark) {
        if (!At(mark)) throw TextRefusal("缺少标记 " + std::string(mark));
        at_ += mark.size();
    }
    // A count of entries of at least `fieldsEach` fields: bounded by what the
    // rest of the text can hold.
    int Count(int fieldsEach, const char* what) {
        const int count = Int();
        // Each field takes at least its '/', so 30 characters cannot hold 3 panes of 12 fields
        // (36), and that count is refused before a loop runs on it.
        const size_t left = end_ - std::min(at_, end_);
        if (count < 0 || static_cast<size_t>(count) * static_cast<size_t>(fieldsEach) > left)
            throw TextRefusal(std::string(what) + "数目超出范围: " + std::to_string(count));
        return count;
    }
    size_t& Position() { return at_; }
    size_t End() const { return end_; }

private:
    std::string_view text_;
    size_t end_;
    size_t at_ = 0;
};

int ViewTypeOf(char c) {
    const auto code = static_cast<unsigned char>(c);
    // The offset changes at 'D': '9' gives 9, 'D' gives 15, 'a' gives 44. The unsigned cast keeps
    // characters above 127 from turning negative.
    return code < 'D' ? code - '0' : code - 53;
}

int CountryOf(char digit, int highest) {
    // A digit outside 1 to `highest` falls back to 1: with a highest of 5, '6' gives 1.
    const int value = digit - '0';
    return value >= 1 && value <= highest ? value : 1;
}

class TextReader {
public:
    TextReader(std::string_view body, int version, const TptReadContext& context)
        : body_(body), version_(version), context_(context), in_(body, body.rfind('{')) {}

    std::unique_ptr<CTree> Read(TextPageTail* tail) {
        if (in_.End() == std::string_view::npos) throw TextRefusal("没有节点表");
        std::unique_ptr<CTree> root;
        // The node whose free child slot the next node fills. A split with two leaves reads as
        // split, leaf, mark, leaf, mark: the first mark climbs back to the split, the second leaf
        // takes its other slot, and the second mark climbs off the root, which ends the loop.
        CTree* previous = nullptr;
        while (in_.Position() < in_.End()) {
            if (in_.At("{{")) {
                in_.SkipBranchEnd();
                if (!previous) throw TextRefusal("分支结束标记前没有节点");
                // Climbs to the nearest ancestor without a second child, so the next node never
                // replaces one already placed.
                previous = previous->Parent();
                while (previous && previous->m_pSecondChild) previous = previous->Parent();
                if (!previous) break;
                continue;
            }
            std::unique_ptr<CTree> node = Node();
            // Taken before the move below, which leaves `node` empty.
            CTree* placed = node.get();
            if (!previous) {
                if (root) throw TextRefusal("树外多余的节点");
                CTree::ReplaceFirstAsterisk(node->m_szKey, '0');
                root = std::move(node);
            } else {
                // A child's key is its parent's with the next asterisk filled in, '0' for the
                // first child and '1' for the second, so the key spells the path from the root.
                std::copy(std::begin(previous->m_szKey), std::end(previous->m_szKey), node->m_szKey);
                node->m_pParent = previous;
                const bool first = !previous->m_pFirstChild;
                CTree::ReplaceFirstAsterisk(node->m_szKey, first ? '0' : '1');
                (first ? previous->m_pFirstChild : previous->m_pSecondChild) = std::move(node);
            }
            previous = placed;
        }
        if (!root) throw TextRefusal("没有节点");
        // NOTE: a tree cut short leaves split nodes without panes; such a text
        // is refused whole rather than shown half-built.
        bool whole = true;
        ForEachNode(root.get(), [&](CTree& node) {
            if (static_cast<bool>(node.m_pFirstChild) != static_cast<bool>(node.m_pSecondChild)) whole = false;
        });
        if (!whole) throw TextRefusal("分割节点只有一个窗格");
        // Read only now, so a refused tree leaves the caller's tail as it was.
        if (tail) Tail(*tail);
        return root;
    }

private:
    std::unique_ptr<CTree> Node() {
        auto node = std::make_unique<CTree>();
        node->m_nSplitType = in_.Char() - '0';
        node->m_bActive = in_.Char() != '0';
        node->m_nZoom = in_.Char() != '0';
        node->m_nPageViewType = ViewTypeOf(in_.Char());
        if (node->m_nSplitType < 0 || node->m_nSplitType > 2) throw TextRefusal("分割方式超出范围");
        Marker(*node);
        // Version 1042 has the font but not the two heights and the flag; 1041 and older have
        // neither. Reading them there would shift all later fields.
        if (version_ > 1041) Font(*node);
        if (version_ > 1042) {
            node->m_nFontHeight1 = in_.Int();
            node->m_nFontHeight2 = in_.Int();
            node->m_bFlag1 = in_.Int() != 0 ? 1 : 0;
        }
        // The text puts top before left and bottom before right, while the rectangle is filled
        // left first.
        const int top = in_.Int();
        const int left = in_.Int();
        const int bottom = in_.Int();
        const int right = in_.Int();
        node->m_rcPane = {left, top, right, bottom};
        Calendar(*node);
        Codes(*node);
        Titles(*node);
        Widths(*node);
        if (in_.At("..")) {
            in_.Expect("..");
            // The field is read in any case, but a name of 4 bytes or fewer leaves m_strName
            // alone.
            std::string name = in_.Field();
            if (name.size() > 4) node->m_strName = std::move(name);
        }
        // The cursor's own position is handed over, so that reading can go on behind the news
        // settings.
        if (!ResumeNewsInfo(*node, body_.substr(0, in_.End()), in_.Position()))
            throw TextRefusal("新闻设置不完整");
        // This mark stands in the place of the chart fields.
        if (in_.At("^^"))
            in_.Expect("^^");
        else
            Chart(*node);
        Header(*node);
        return node;
    }

    void Marker(CTree& node) {
        // The first field is there for each node; a marked quote board or web page has one more,
        // and the board's is dropped.
        const bool marked = in_.Field() == "△";
        if (marked && node.m_nPageViewType == PageViewType::QuoteBoard) {
            in_.Field();
            node.m_nExtra = 0;
        } else if (marked && node.m_nPageViewType == PageViewType::WebPage) {
            node.m_nHtmlIndex = in_.Int();
        }
    }

    void Font(CTree& node) {
        int fields[13];
        // All 13 are read to keep the position right, though those at 2, 3 and 8 to 12 go unused.
        for (int& field : fields) field = in_.Int();
        in_.Field();  // the face name; the page always shows SimSun
        platform::ui::Font& font = node.m_lfFont;
        // Negative heights are character heights, so this sets a least size: -12 becomes -15 and
        // -20 stays. A positive height becomes -15 too.
        font.height = std::min(fields[0], -15);
        font.width = fields[1];
        font.weight = fields[4];
        font.italic = fields[5] != 0;
        font.underline = fields[6] != 0;
        font.strikeOut = fields[7] != 0;
        font.face = "SimSun";
        // Three single characters without a '/', the last one unused.
        node.m_bShowHScroll = in_.Char() == '1';
        node.m_bShowVScroll = in_.Char() == '1';
        in_.Chars(1);
    }

    void Calendar(CTree& node) {
        if (node.m_nPageViewType == PageViewType::SupportResistance) {
            in_.Expect("&&");
            node.m_nCountry = CountryOf(in_.Char(), 6);
        } else if (node.m_nPageViewType == PageViewType::EconomicCalendar) {
            in_.Expect("&&");
            node.m_nCountry = CountryOf(in_.Char(), 5);
            node.m_strCalendarDate = in_.Chars(8);
        }
    }

    void Codes(CTree& node) {
        node.m_CodeList.clear();
        // A missing end mark cannot loop forever: Field throws once the slashes run out. Titles
        // and Widths rely on this too.
        while (!in_.At("!")) {
            // Made exactly six bytes before the lookup, blanks filling a short code. Without a
            // knownCode each code is kept.
            std::string code = in_.Field().substr(0, 6);
            code.resize(6, ' ');
            if (!context_.knownCode || context_.knownCode(code)) node.m_CodeList.push_back(code);
        }
        in_.Expect("!!");
    }

    void Titles(CTree& node) {
        node.m_TitleList.clear();
        while (!in_.At("@")) {
            std::string title = in_.Field();
            // The new title holds a '/', so it could not stand in the text as one field.
            if (title == "持仓量") title = "金额/持仓";
            std::erase(title, '!');
            // Compared after the '!' are gone, so "A!" and "A" are one title and the first keeps
            // its place.
            if (std::find(node.m_TitleList.begin(), node.m_TitleList.end(), title) == node.m_TitleList.end())
                node.m_TitleList.push_back(std::move(title));
        }
        in_.Expect("@@");
    }

    void Widths(CTree& node) {
        for (int j = 0; !in_.At("#"); ++j) {
            // Tested before the pair is stored, since the node's slots are fixed in number.
            if (j >= kMaxTitlePairs) throw TextRefusal("列宽和列号超过70对");
            node.m_nTitleWidth[static_cast<size_t>(j)] = in_.Int();
            node.m_nTitleId[static_cast<size_t>(j)] = in_.Int();
        }
        in_.Expect("##");
    }

    void Chart(CTree& node) {
        auto info = std::make_unique<CDrawViewInfo>();
        info->m_aPane.clear();
        info->m_aIntradayPane.clear();
        info->m_nView4 = in_.Int();
        info->m_nCurPane = in_.Int();
        // The 12 are the three reals and nine whole numbers that Pane reads.
        for (int n = in_.Count(12, "图表窗格"); n > 0; --n) info->m_aPane.push_back(Pane());
        info->m_byView10 = in_.Flag();
        info->m_byView12 = in_.Flag();
        in_.Skip(61);
        info->m_byView13 = in_.Flag();
        info->m_byView14 = in_.Flag();
        info->m_byView11 = in_.Flag();
        if (version_ > 1041) {
            const int mode = in_.Int();
            // A stored 0 becomes 2; other values are kept.
            info->m_nView15 = mode == 0 ? 2 : mode;
            info->m_byView9 = in_.Flag();
        }
        // NOTE: the fields the page keeps are taken; the code's name and its
        // colour come from the code book when the chart is bound.
        info->m_nView1 = in_.Int();
        info->m_nView2 = in_.Int();
        info->m_nView3 = in_.Int();
        info->m_nCycle = in_.Int();
        info->m_nView16 = in_.Int();
        info->m_nView17 = in_.Int();
        info->m_nView18 = in_.Int();
        info->m_strCode = in_.Field().substr(0, 6);
        in_.Skip(1 + 3);  // name, colour
        info->m_nMarketNo = static_cast<int16_t>(in_.Int());
        in_.Skip(1);  // the bar gap, always 0
        info->m_nView6 = info->m_nView5 = in_.Int();
        info->m_fView8 = static_cast<float>(in_.Int());
        info->m_nViewShort = static_cast<int16_t>(in_.Int());
        Graphs(*info);
        // The node gets the chart only when it is complete; a refusal before this frees it with
        // `info`.
        node.SetDrawViewInfo(std::move(info));
    }

    // The reals come as scale, maximum, minimum; the whole numbers as the allocated rectangle, the
    // plot rectangle and the index id.
    PANE Pane() {
        const double r1 = in_.Real();
        const double r2 = in_.Real();
        const double r3 = in_.Real();
        int i[9];
        for (int& value : i) value = in_.Int();
        PANE pane{};
        pane.m_nFlag = 1;
        pane.m_nExtra = 0;
        pane.m_nIndexId = i[8];
        pane.m_rcAlloc = {i[0], i[1], i[2], i[3]};
        pane.m_rcPlot = {i[4], i[5], i[6], i[7]};
        pane.m_dRangeMin = r3;
        pane.m_dRangeMax = r2;
        pane.m_fRangeScale = static_cast<float>(r1);
        return pane;
    }

    void Graphs(CDrawViewInfo& info) {
        if (in_.At("{{")) return;
        const int count = in_.Count(13, "画线");
        // The type is held one field ahead, because an object without its mark shows only once the
        // next object's type has been read in the mark's place.
        std::string type = in_.Field();
        for (int k = 0; k < count; ++k) {
            GraphFields g;
            g.m_nTypeId = std::atoi(type.c_str());
            // Only type 1 has this field; reading it for another type would shift the rest.
            if (g.m_nTypeId == 1) g.m_bDown = in_.Flag();
            g.m_nPane = in_.Int();
            for (int p = 0; p < 2; ++p)
                for (double& value : g.m_LgPoint[p]) value = in_.Real();
            in_.Skip(6);  // screen points, laid out again when shown
            g.m_nPointCount = in_.Int();
            g.m_bShowValue = in_.Flag();
            const std::string mark = in_.Field();
            if (mark != "♂") {
                // An object without its mark is dropped; the mark field is
                // the next object's type.
                type = mark;
                continue;
            }
            g.m_nCycle = in_.Int();
            g.m_strCode = in_.Field().substr(0, 6);
            in_.Field();  // the closing mark
            g.m_nDrawType = -1;  // the text form keeps no kind: never hit
            // After release() no smart pointer here owns the object; it lives on through the
            // chart's list.
            info.m_lstGraph.push_back(MakeGraph(g).release());
            // No type follows the last object, so the next field belongs to another part.
            if (k + 1 < count) type = in_.Field();
        }
    }

    void Header(CTree& node) {
        if (in_.At("~~")) {
            // Both parts are optional but keep this order; the seven fields here are passed over.
            in_.Expect("~~");
            in_.Skip(7);
        }
        if (in_.At(",,")) {
            in_.Expect(",,");
            for (int32_t& value : node.m_nFormRow2) value = in_.Int();
        }
    }

    // The linked flag after the body's last '+', the colours and fonts after
    // its last '%'. NOTE: a tail that is missing or short leaves the defaults;
    // the tree is what the page cannot open without.
    void Tail(TextPageTail& tail) const {
        InitOther(body_, tail.m_bLinked);
        const size_t percent = body_.rfind('%');
        if (percent == std::string_view::npos) return;
        TextCursor in(body_.substr(percent + 1), body_.size() - percent - 1);
        try {
            // What was read before a break stays: a tail ending inside the fourth colour leaves
            // three read and the rest zero.
            for (int32_t& colour : tail.m_crColors) colour = Colour(in);
            for (platform::ui::Font& font : tail.m_Fonts) {
                int fields[13];
                for (int& field : fields) field = in.Int();
                in.Field();
                font = {fields[0], fields[1], fields[4], fields[5] != 0, fields[6] != 0, fields[7] != 0, "宋体"};
            }
            for (int32_t& colour : tail.m_crPriceColors) colour = Colour(in);
        } catch (const TextRefusal&) {
        }
    }

    static int32_t Colour(TextCursor& in) {
        const int red = in.Int();
        const int green = in.Int();
        const int blue = in.Int();
        // Red takes the low byte: 255, 128, 0 gives 0x0080FF. The masks keep a larger number out
        // of its neighbours, so 256 counts as 0.
        return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
    }

    std::string_view body_;
    int version_;
    const TptReadContext& context_;
    TextCursor in_;
};

}  // namespace

void InitOther(std::string_view text, int32_t& linked) {
    const size_t plus = text.rfind('+');
    if (plus == std::string_view::npos) return;
    const size_t slash = text.find('/', plus);
    if (slash == std::string_view::npos) return;
    // "+1/" gives 1, "+01/" gives 0.
    linked = text.substr(plus + 1, slash - plus - 1) == "1" ? 1 : 0;
}

int TextTemplateVersion(std::string_view image) {
    if (image.size() < 4) return 0;
    // Copied because atoi needs a closing zero, which a view does not have; "1042++++" gives 1042.
    return std::atoi(std::string(image.substr(0, 4)).c_str());
}

std::unique_ptr<CTree> RestoreTextTemplate(std::string_view image, const TptReadContext& context,
                                           TextPageTail* tail) {
    if (!IsTextTemplate(image)) {
        Refuse("不是文本模板");
        return nullptr;
    }
    if (image.size() > tpt::kImageLimit) {
        Refuse("文件太大");
        return nullptr;
    }
    try {
        // An exception frees the half-built tree on its way to the catch.
        return TextReader(image.substr(kHeadSize), TextTemplateVersion(image), context).Read(tail);
    } catch (const std::exception& error) {
        Refuse(error.what());
        return nullptr;
    }
}

std::unique_ptr<CTree> RestoreAnyTemplate(std::string_view image, const TptReadContext& context,
                                          TptPageBlock* block) {
    if (!IsTextTemplate(image)) return RestorePageContent(image, TemplateVersion(image), context, block);
    TextPageTail tail;
    std::unique_ptr<CTree> root = RestoreTextTemplate(image, context, &tail);
    // A refused text leaves the caller's block untouched.
    if (root && block) {
        // Entries 10 to 97 are the page's own colours; the others are unused.
        *block = {};
        block->m_bLinked = tail.m_bLinked;
        std::copy(tail.m_crColors.begin() + 10, tail.m_crColors.begin() + 98, block->m_crColors.begin() + 10);
    }
    return root;
}

std::vector<PageSlotColor> OpenedPageColors(std::string_view image, const TptPageBlock& block) {
    struct Taken {
        bool text;
        int version;  // of the record form
        size_t first, end;
    };
    // `end` is exclusive: a text takes 10 to 97, a version 11 record 10 to 98. Other record
    // versions match no row.
    static constexpr Taken kTaken[] = {{true, 0, 10, 98}, {false, 11, 10, 99}};
    const bool text = IsTextTemplate(image);
    const int version = text ? 0 : TemplateVersion(image);
    std::vector<PageSlotColor> taken;
    const auto take = [&](size_t slot) {
        taken.push_back({static_cast<int>(slot), static_cast<platform::ui::ColorRef>(block.m_crColors[slot])});
    };
    for (const Taken& row : kTaken)
        if (row.text == text && row.version == version)
            for (size_t i = row.first; i < row.end; ++i) take(i);
    // NOTE: the current format gives back the colours a person can choose on
    // the parameter sheet, so that a saved choice survives the reopening; the
    // rest (backgrounds, texts) follow the scheme the page opens under. A
    // table of zeros, as the shipped pages carry, holds no choice.
    const bool anyColour = std::any_of(block.m_crColors.begin(), block.m_crColors.end(), [](int32_t c) { return c != 0; });
    if (!text && version == tpt::kWrittenVersion && anyColour)
        for (const int slot : ParameterSheetColorSlots()) take(static_cast<size_t>(slot));
    return taken;
}
