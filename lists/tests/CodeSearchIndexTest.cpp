// The wizard's instrument search through its index: the same instruments in
// the same order as the record-by-record rule over the shipped code book, and
// a code-book reload seen by the next search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "lists/KeyBoardDlg.h"
#include "lists/tests/CodeSearchFixture.h"
#include "market/AllCodeInfo.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

// Without the environment variable the path is relative to the working folder, so the tests must
// then run from a folder whose parent holds install/CODE.
std::filesystem::path ShippedCodeFolder() {
    const char* source = std::getenv("DEVA_SOURCE_DIR");
    return std::filesystem::path(source ? source : "..") / "install" / "CODE";
}

// A full search for the text, whatever came before: a text is searched from
// scratch when it does not extend the one before.
void SearchFromScratch(CKeyBoardDlg& wizard, const std::string& text) {
    // None of the texts searched here begins with "~", so the search that follows cannot narrow
    // earlier results.
    wizard.Search("~");
    wizard.Search(text);
}

// The record-by-record rule the index stands in for, over texts without a "Z" code form.
std::vector<std::string> RecordByRecord(const CManageHistoryData& store, const std::string& upperText) {
    std::vector<std::string> codes;
    // A first byte of 0x80 or above means Chinese text in GBK, and such a text is not looked for
    // in the initials.
    const bool byInitials = static_cast<unsigned char>(upperText[0]) < 0x80;
    // Held to the end of the loop, because the records are read in place and a reload could
    // replace them.
    const auto lock = store.ReadLockCodeTables();
    for (const std::unique_ptr<tagALL_CODE_INFO>& info : store.CodeInfosLocked()) {
        // strnlen stops at the field's size, since a full field may have no terminating zero.
        const std::string shortName(info->m_szShortName, strnlen(info->m_szShortName, sizeof info->m_szShortName));
        const std::string initials =
            info->m_pDetail ? std::string(info->m_pDetail->initials, strnlen(info->m_pDetail->initials, 64)) : "";
        const std::string code(info->m_szCode, strnlen(info->m_szCode, kCodeLength));
        // The three rules are joined by "or", so a record that meets several of them still gives
        // one code, in store order.
        if (CKeyBoardDlg::MatchKey(shortName, upperText) || CKeyBoardDlg::MatchCode(code, upperText) ||
            (byInitials && initials.find(upperText) != std::string::npos))
            codes.push_back(code);
    }
    return codes;
}

// The results can hold items of other types as well, so these are left out before the comparison
// with the instrument rule.
std::vector<std::string> InstrumentKeys(CKeyBoardDlg& wizard) {
    std::vector<std::string> codes;
    for (const tagWIZARD_ITEM* item : wizard.Results())
        if (item->type == tagWIZARD_ITEM::kInstrument) codes.emplace_back(item->key);
    return codes;
}

class ShippedCodeBookSearchTest : public StoreFixture {
protected:
    void SetUp() override {
        platform::ui::EnsureTestApplication();
        // The code book must be in the install folder before InitNewTik loads the store from it.
        std::filesystem::copy(ShippedCodeFolder(), std::filesystem::path(platform::InstallFolder()) / "CODE",
                              std::filesystem::copy_options::recursive);
        // Builds "1;2;...;99;" so that no shipped instrument is missing because its market is not
        // allowed.
        std::string everyMarket;
        for (int id = 1; id < 100; ++id) everyMarket += std::to_string(id) + ";";
        AllowMarkets(everyMarket);
        ASSERT_GT(store.InitNewTik(), 0);
        // Fewer instruments than this would make the comparison below say little, so the setup
        // fails instead.
        ASSERT_GT(store.GetCodeCount(), 300);
    }
};

}  // namespace

TEST_F(ShippedCodeBookSearchTest, FindsWhatTheRecordByRecordRuleFindsInTheSameOrder) {
    const char* const texts[] = {"A", "C", "H", "I", "M", "X", "Z", "1", "0", "CU", "IF", "AU", "HJ",
                                 "EUR", "XEU", "2", "60", "沪", "黄金", "QQQQQ"};
    size_t found = 0;
    for (const char* text : texts) {
        CKeyBoardDlg wizard;
        SearchFromScratch(wizard, text);
        // The rule expects upper-case text, while the wizard is given the text as typed.
        const std::vector<std::string> expected = RecordByRecord(store, platform::GbkToUpper(text));
        EXPECT_EQ(InstrumentKeys(wizard), expected) << text;
        found += expected.size();
    }
    // Keeps the test from passing because both sides found nothing.
    EXPECT_GT(found, 100u);
}

TEST_F(ShippedCodeBookSearchTest, ItemsReusedFromAnEarlierSearchCarryOnlyTheirNewInstrument) {
    CKeyBoardDlg wizard;
    // "A" does not extend "C", so the second search starts afresh in the same wizard, with items
    // the first one has already filled.
    wizard.Search("C");
    wizard.Search("A");
    const std::vector<std::string> expected = RecordByRecord(store, "A");
    ASSERT_EQ(InstrumentKeys(wizard), expected);
    const auto lock = store.ReadLockCodeTables();
    for (const tagWIZARD_ITEM* item : wizard.Results()) {
        if (item->type != tagWIZARD_ITEM::kInstrument) continue;
        const tagALL_CODE_INFO* info = nullptr;
        // Keys keep the store's padding, so the raw code field is compared, cut at its terminator
        // or at kCodeLength.
        for (const auto& record : store.CodeInfosLocked())
            if (std::string_view(record->m_szCode, strnlen(record->m_szCode, kCodeLength)) == item->key)
                info = record.get();
        ASSERT_NE(info, nullptr) << item->key;
        EXPECT_STREQ(item->display, info->m_szName);
        EXPECT_EQ(std::string(item->match), std::string(info->m_szShortName, strnlen(info->m_szShortName, 20)));
        // The value must be 0 again, whatever an earlier use of the item left in it.
        EXPECT_EQ(item->value, 0);
    }
}

class CodeBookReloadSearchTest : public CodeSearchFixture {};

TEST_F(CodeBookReloadSearchTest, ASearchAfterAReloadFindsTheReloadedNamesAndInitials) {
    CKeyBoardDlg wizard;
    SearchFromScratch(wizard, "HJ");
    ASSERT_EQ(InstrumentKeys(wizard), std::vector<std::string>{"AU01  "});
    // AU01 keeps its code but gets new names, and its initials change from HJZL to HYZL; "HY" can
    // then be found only in the new data.
    WriteLines("CODE\\SHFE.DAT", {SearchInstrument("AU01", "沪银", "白银主力", "HYZL"),
                                  SearchInstrument("CU01", "沪铜", "铜主力", "TZL")});
    ASSERT_EQ(store.ReloadExchanges("SHFE:1,"), 1);
    // Asks the store directly first, so a failure after this point lies in the wizard's index and
    // not in the reload.
    ASSERT_EQ(RecordByRecord(store, "HY"), std::vector<std::string>{"AU01  "});
    SearchFromScratch(wizard, "HY");
    ASSERT_EQ(InstrumentKeys(wizard), std::vector<std::string>{"AU01  "});
    EXPECT_STREQ(wizard.Results().back()->display, "白银主力");
    EXPECT_STREQ(wizard.Results().back()->initials, "HYZL");
    // The old initials must be gone too: an index that only added the new entries would still find
    // AU01 here.
    SearchFromScratch(wizard, "HJ");
    EXPECT_TRUE(InstrumentKeys(wizard).empty());
}
