// The keyboard wizard: its matching rules, the order of full and narrowed
// searches, the keys that move and fill it, and what it hands over.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lists/KeyBoardDlg.h"
#include "lists/tests/CodeSearchFixture.h"
#include "platform/ui/VirtualKeys.h"

using namespace platform::ui;

// Tests the keyboard wizard at two levels: its static matching functions on plain strings, then a
// real but hidden dialog over the instruments of the fixture. A text reaches the search either
// through Search or through the edit, and the tests read the outcome from the list's rows and from
// Results. A longer text narrows the results of the one before, so the order of the Search calls
// in a test is part of its input. What the wizard hands over is posted to a target window, and
// events must be pumped before it can be checked.
TEST(KeyBoardDlgMatching, KeysMatchByUpperCasePartsAndXeuIsFoundByEur) {
    struct Case {
        const char* key;
        const char* typed;
        bool matches;
    };
    // XEU is searched as if it were EUR, padding included, so "ur " with its blank matches. The
    // exchange works one way only: typing XEU does not find a key EUR.
    const Case cases[] = {
        {"MACD", "ac", true}, {"MACD", "MACDX", false}, {"XEU   ", "EUR", true}, {"xeu   ", "ur ", true},
        {"XEU   ", "EUX", false}, {"EUR", "XEU", false},  {"CHO", "H", true},
    };
    for (const Case& c : cases) EXPECT_EQ(CKeyBoardDlg::MatchKey(c.key, c.typed), c.matches) << c.key << " " << c.typed;
}

TEST(KeyBoardDlgMatching, CodesMatchByAnyPartInAnyCaseWithoutTheirPaddingBlanks) {
    struct Case {
        const char* code;
        const char* typed;
        bool matches;
    };
    // The code loses its padding but the typed text keeps its blanks, so "00700 " does not find
    // "00700 ". An empty text matches nothing, although it is formally a part of any code.
    const Case cases[] = {
        {"00700 ", "00700", true}, {"00700 ", "700", true},    {"00700 ", "00701", false}, {"00700 ", "00700 ", false},
        {"cu2701", "CU27", true},  {"HSI   ", "I ", false},    {"HSI   ", "", false},      {"00700 ", "007000", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CKeyBoardDlg::MatchCode(c.code, c.typed), c.matches) << c.code << "|" << c.typed;
}

TEST(KeyBoardDlgMatching, InitialsMatchFromTheFirstCharacterOnePerTypedLetter) {
    struct Case {
        const char* name;
        const char* typed;
        bool matches;
    };
    // Latin letters of a name stand for themselves and a Chinese character for its initial, so
    // "MACD线" reads MACDX. The match is a prefix: HMJ fits HMJX, MJ does not, and a text longer
    // than the name fails.
    const Case cases[] = {
        {"黑马价线", "h", true},   {"黑马价线", "HMJ", true}, {"黑马价线", "MJ", false}, {"黑马价线", "HMJXY", false},
        {"MACD线", "MACDX", true}, {"MACD线", "macd", true}, {"", "H", false},          {"黑马", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKeyBoardDlg::MatchInitials(c.name, c.typed), c.matches) << c.name << " " << c.typed;
}

namespace {

// The wizard made as the frame makes it, hidden, its results posted to a window of the test.
class KeyBoardDlgTest : public CodeSearchFixture {
protected:
    void SetUp() override {
        CodeSearchFixture::SetUp();
        // The dialog measures its font when it is made: after the application.
        wizard = std::make_unique<Wizard>();
        // The target must exist before its handle is given to the wizard, which posts its results
        // there.
        ASSERT_TRUE(target.Create(nullptr, Rect::FromSize(0, 0, 100, 100), WS_OVERLAPPEDWINDOW));
        wizard->SetTarget(target.Handle());
        // The source reads the member through this, so a test can change section after the wizard
        // is made.
        wizard->SetSectionSource([this] { return section; });
        ASSERT_TRUE(wizard->CreateModeless());
    }
    void TearDown() override {
        wizard->Destroy();
        target.Destroy();
    }
    // The fixture's instruments, the two methanol and palm oil ones under
    // codes that do not hold the MA their cases type.
    std::vector<std::string> Instruments() const override {
        std::vector<std::string> lines = CodeSearchFixture::Instruments();
        // A code holding MA would match by its code, and the cases about initials would no longer
        // show which rule found the row. The two instruments come back below under JC01 and ML02.
        std::erase_if(lines, [](const std::string& line) { return line.find(",MA0") != std::string::npos; });
        lines.push_back(SearchInstrument("JC01", "甲醇", "甲醇主力", "JCMA"));
        lines.push_back(SearchInstrument("ML02", "马来棕榈", "马来棕榈油", "MLZLY"));
        return lines;
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (int i = 0; i < wizard->List().GetCount(); ++i) texts.push_back(wizard->List().GetText(i));
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Takes the posted results, what the frame would act on.
    class Target : public Window {
    public:
        std::vector<tagWIZARD_ITEM> received;
        bool lastOwned = false;

    protected:
        LResult OnMessage(uint32_t number, WParam wParam, LParam lParam) override {
            // Only the result message is taken here; the rest keeps the window's normal handling.
            if (number != WM_KEYBOARD_WIZARD_RESULT) return Window::OnMessage(number, wParam, lParam);
            // The item is copied while the message is handled, because an instrument's block is
            // freed together with its message.
            received.push_back(*reinterpret_cast<const tagWIZARD_ITEM*>(wParam));
            // True when the message's payload is the very block wParam points to, which is how an
            // instrument travels. An indicator's pointer is only borrowed and leaves this false.
            lastOwned = CurrentMessage()->payload.Get() == reinterpret_cast<void*>(wParam);
            return 1;
        }
    };

    // The wizard's key translation of a key typed in its edit, reachable from the test.
    class Wizard : public CKeyBoardDlg {
    public:
        // The second argument tells where the key was typed: true for the edit, false for the
        // list.
        bool TranslateForTest(const Message& message) { return TranslateKey(message, true); }
    };

    int section = 0;
    Target target;
    std::unique_ptr<Wizard> wizard;
};

}  // namespace

TEST_F(KeyBoardDlgTest, OneLetterListsTheShortcutThenIndicatorsByNameOrInitialsThenInstruments) {
    wizard->Search("h");
    const std::vector<std::string> shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "最高价");
    // Indicators by id: CHO (27) before 黑马价线 (30) and HOTPOINT (33).
    const auto at = [&](const char* text) { return std::find(shown.begin(), shown.end(), text) - shown.begin(); };
    EXPECT_LT(at("齐坚指标"), at("黑马价线"));
    EXPECT_LT(at("黑马价线"), at("热点线"));
    EXPECT_LT(at("热点线"), at("黄金主力")) << "instruments come last, found by their initials HJZL";
    EXPECT_FALSE(Has(shown, "最低价"));
    // A search selects the first row, so confirming at once takes the best match.
    EXPECT_EQ(wizard->List().GetCurSel(), 0);
}

// A text given at once (a paste, the first text of a fresh wizard or one
// after the results were cleared) searches the whole book: it lists what
// the same text typed letter by letter lists.
TEST_F(KeyBoardDlgTest, ATextGivenAtOnceListsWhatTypingItLetterByLetterLists) {
    wizard->Search("M");
    // Typed after M, so this narrows M's results; the same text after ClearResults has nothing to
    // narrow and goes through the whole book. Both paths must give the same rows in the same
    // order.
    wizard->Search("MA");
    const std::vector<std::string> typed = Shown();
    ASSERT_FALSE(typed.empty());
    wizard->ClearResults();
    wizard->Search("MA");
    EXPECT_EQ(Shown(), typed) << "after the results were cleared";

    Wizard fresh;
    ASSERT_TRUE(fresh.CreateModeless());
    fresh.Search("MA");
    std::vector<std::string> shown;
    for (int i = 0; i < fresh.List().GetCount(); ++i) shown.push_back(fresh.List().GetText(i));
    EXPECT_EQ(shown, typed) << "a fresh wizard";
    fresh.Destroy();
}

TEST_F(KeyBoardDlgTest, ASecondLetterNarrowsAndInitialsFoundFurtherInMoveToTheEnd) {
    wizard->Search("M");
    wizard->Search("MA");
    const std::vector<std::string> shown = Shown();
    EXPECT_TRUE(Has(shown, "MACD线"));
    EXPECT_TRUE(Has(shown, "移动平均线")) << "MAL by its name";
    // 甲醇主力 holds MA in its initials JCMA only from the third letter on.
    EXPECT_EQ(shown.back(), "甲醇主力");
    EXPECT_FALSE(Has(shown, "马来棕榈油")) << "MLZLY holds no MA";
}

namespace {
// Two instruments of one six-digit code, one under its "Z" form.
class KeyBoardDlgCodeTest : public KeyBoardDlgTest {
protected:
    std::vector<std::string> Instruments() const override {
        std::vector<std::string> lines = KeyBoardDlgTest::Instruments();
        lines.push_back(SearchInstrument("ZA1234", "ZA1234", "样本甲", "YBJ"));
        lines.push_back(SearchInstrument("001234", "001234", "样本乙", "YBY"));
        lines.push_back(SearchInstrument("ZA9999", "ZA9999", "样本丙", "YBB"));
        // Chinese short names: only the codes hold the digits and letters typed.
        lines.push_back(SearchInstrument("00700", "腾讯控股", "腾讯控股", "TXKG"));
        lines.push_back(SearchInstrument("cu2701", "沪铜2701", "沪铜连一", "HTLY"));
        lines.push_back(SearchInstrument("ZA5678", "样本丁", "样本丁", "YBD"));
        return lines;
    }
};
}  // namespace

TEST_F(KeyBoardDlgCodeTest, ATypedCodeListsItsInstrumentKeyByKeyAndAtOnce) {
    struct Case {
        std::vector<const char*> typed;  // the edit's texts, one a key
        const char* listed;
        bool shown;
    };
    // 005678 also stands for ZA5678, whose code holds 5678 but not the two zeros. Five digits do
    // not trigger that rule, so 00567 misses the instrument, and the sixth key must find a row
    // that narrowing alone could not keep.
    const Case cases[] = {
        {{"0", "00", "007", "0070", "00700"}, "腾讯控股", true},
        {{"00700"}, "腾讯控股", true},
        {{"7", "70", "700"}, "腾讯控股", true},
        {{"0", "00", "007", "0070", "00701"}, "腾讯控股", false},
        {{"c", "cu", "cu2", "cu27"}, "沪铜连一", true},
        {{"0", "00", "005", "0056", "00567", "005678"}, "样本丁", true},
        {{"00567"}, "样本丁", false},
    };
    for (const Case& c : cases) {
        // Keeps one case's last text from being the one that the next case's first text follows.
        wizard->Search("~");
        for (const char* text : c.typed) wizard->Search(text);
        EXPECT_EQ(Has(Shown(), c.listed), c.shown) << c.typed.back() << " " << c.listed;
    }
}

TEST_F(KeyBoardDlgCodeTest, ASixDigitCodeAlsoFindsItsZForm) {
    for (const char* typed : {"0", "00", "001", "0012", "00123", "001234"}) wizard->Search(typed);
    const std::vector<std::string> shown = Shown();
    EXPECT_TRUE(Has(shown, "样本乙"));
    // The leading 00 is exchanged for ZA and the last four digits must agree, which is why ZA9999
    // stays out.
    EXPECT_TRUE(Has(shown, "样本甲")) << "001234 is also ZA1234";
    EXPECT_FALSE(Has(shown, "样本丙"));
    wizard->Search("ZA12");
    EXPECT_FALSE(Has(Shown(), "样本乙")) << "the Z form finds only itself";
}

TEST_F(KeyBoardDlgTest, EurFindsXeuAndAShorterTextSearchesAgain) {
    wizard->Search("E");
    wizard->Search("EU");
    // XEU holds E and EU as it stands, but EUR only through the exchange, so each narrowing step
    // has to apply that rule too.
    wizard->Search("EUR");
    EXPECT_TRUE(Has(Shown(), "欧元"));
    // A shorter text cannot be answered from the narrower results, so the search has to start
    // over.
    wizard->Search("EU");
    EXPECT_TRUE(Has(Shown(), "欧元"));
    wizard->Search("EUX");
    EXPECT_FALSE(Has(Shown(), "欧元"));
}

TEST_F(KeyBoardDlgTest, SectionFifteenListsNoInstruments) {
    section = CKeyBoardDlg::kSectionWithoutInstruments;
    wizard->Search("H");
    EXPECT_FALSE(Has(Shown(), "黄金主力"));
    // Indicators are still searched; only the instruments are left out.
    EXPECT_TRUE(Has(Shown(), "热点线"));
}

TEST_F(KeyBoardDlgTest, TypingIntoTheEditSearchesAndEmptyingItClearsTheList) {
    wizard->TypeCharacter('h');
    EXPECT_TRUE(Has(Shown(), "黄金主力"));
    // Setting the text counts as a change of the edit and runs the search by itself. HJ is a
    // prefix of HJZL, and no indicator or shortcut matches it.
    wizard->EditBox().SetText("hj");
    EXPECT_EQ(Shown(), std::vector<std::string>{"黄金主力"});
    wizard->EditBox().SetText("");
    EXPECT_EQ(wizard->List().GetCount(), 0);
    EXPECT_TRUE(wizard->Results().empty());
}

TEST_F(KeyBoardDlgTest, UpAndDownFromTheEditMoveTheSelectionClampedToTheList) {
    wizard->TypeCharacter('m');
    const int last = wizard->List().GetCount() - 1;
    // The steps below reach row 2, so the list needs at least three rows.
    ASSERT_GT(last, 1);
    struct Step {
        int selectedBefore;
        uint32_t key;
        int selectedAfter;
    };
    // With no selection Down goes to the first row. At either end the selection stays where it is
    // instead of wrapping round.
    const Step steps[] = {{-1, VK_DOWN, 0}, {0, VK_UP, 0}, {last, VK_DOWN, last}, {1, VK_UP, 0}, {1, VK_DOWN, 2}};
    for (const Step& step : steps) {
        wizard->List().SetCurSel(step.selectedBefore);
        EXPECT_TRUE(wizard->TranslateForTest(Message{WM_KEYDOWN, step.key, 1, {}})) << "the key is eaten";
        EXPECT_EQ(wizard->List().GetCurSel(), step.selectedAfter) << step.selectedBefore << " " << step.key;
    }
}

TEST_F(KeyBoardDlgTest, ALetterTypedInTheListIsAppendedToTheEditInLowerCase) {
    wizard->TypeCharacter('m');
    // The key code of a letter is its capital, 'A' here, yet the edit receives "a". The false
    // result lets the list handle the key as well.
    EXPECT_FALSE(wizard->TranslateKey(Message{WM_KEYDOWN, 'A', 1, {}}, false)) << "the key goes on to the list";
    EXPECT_EQ(wizard->EditBox().Text(), "ma");
    // A number pad key has a code of its own and must be turned into its digit, here 7.
    EXPECT_FALSE(wizard->TranslateKey(Message{WM_KEYDOWN, VK_NUMPAD0 + 7, 1, {}}, false));
    EXPECT_EQ(wizard->EditBox().Text(), "ma7");
}

TEST_F(KeyBoardDlgTest, EnterHandsAnInstrumentOverAsTheMessagesBlockAndAnIndicatorBorrowed) {
    wizard->TypeCharacter('h');
    wizard->EditBox().SetText("hj");
    ASSERT_EQ(wizard->List().GetCount(), 1);
    wizard->SendMessage(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED));
    // The result is posted, not sent, so it arrives only when events are processed.
    ASSERT_TRUE(ProcessEventsUntil([&] { return target.received.size() == 1; }));
    EXPECT_EQ(target.received[0].type, tagWIZARD_ITEM::kInstrument);
    // The key keeps its blanks up to six characters.
    EXPECT_STREQ(target.received[0].key, "AU01  ");
    EXPECT_TRUE(target.lastOwned) << "the frame frees it with the message";
    // The single result was the one handed over, so none is left; with more results the others
    // would remain.
    EXPECT_TRUE(wizard->Results().empty());
    EXPECT_FALSE(wizard->IsVisible());

    // The hidden wizard still searches when its edit changes, so it need not be shown again first.
    wizard->EditBox().SetText("macd");
    ASSERT_GE(wizard->List().GetCount(), 1);
    wizard->SendMessage(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED));
    ASSERT_TRUE(ProcessEventsUntil([&] { return target.received.size() == 2; }));
    EXPECT_EQ(target.received[1].type, tagWIZARD_ITEM::kIndicator);
    EXPECT_EQ(target.received[1].value, 6);
    EXPECT_FALSE(target.lastOwned);
}

// The chosen row's instrument is handed over; the rows stay as they were
// shown until the next search, which no longer finds it among the results.
TEST_F(KeyBoardDlgTest, EnterOnARowFurtherDownHandsOverItsInstrumentAndLeavesTheRowsAsShown) {
    wizard->TypeCharacter('h');
    const std::vector<std::string> shown = Shown();
    const auto row = std::find(shown.begin(), shown.end(), "黄金主力") - shown.begin();
    ASSERT_LT(row, static_cast<long>(shown.size()));
    // A row other than the first proves that the chosen row counts and not the one a search
    // selects by itself.
    ASSERT_GT(row, 0);
    const size_t results = wizard->Results().size();
    wizard->List().SetCurSel(static_cast<int>(row));
    wizard->SendMessage(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED));
    ASSERT_TRUE(ProcessEventsUntil([&] { return target.received.size() == 1; }));
    EXPECT_STREQ(target.received[0].key, "AU01  ");
    EXPECT_STREQ(target.received[0].display, "黄金主力");
    EXPECT_EQ(Shown(), shown);
    // The instrument now belongs to the posted message, so a pointer left in the row would outlive
    // its block.
    EXPECT_EQ(wizard->List().GetItemDataPtr(static_cast<int>(row)), nullptr) << "the row names it no more";
    EXPECT_EQ(wizard->Results().size(), results - 1);
    // HJ extends the earlier H and therefore narrows the remaining results, from which the
    // instrument has been taken.
    wizard->Search("hj");
    EXPECT_FALSE(Has(Shown(), "黄金主力")) << "a narrowing keeps only the results";
}

TEST_F(KeyBoardDlgTest, CancelEmptiesTheResultsAndOkWithoutARowPostsNothing) {
    wizard->TypeCharacter('h');
    wizard->SendMessage(WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED));
    EXPECT_TRUE(wizard->Results().empty());
    EXPECT_EQ(wizard->List().GetCount(), 0);
    wizard->SendMessage(WM_COMMAND, MakeWParam(IDOK, BN_CLICKED));
    // Drains the queue, so a result posted by mistake would have reached the target before the
    // check.
    ProcessPendingEvents();
    EXPECT_TRUE(target.received.empty());
}
