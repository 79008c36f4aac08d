// The codes a view shows: refusals, the data types kept, removal and the
// first entry of an empty list.
#include <gtest/gtest.h>

#include "chart/ViewOfCode.h"
#include "market/tests/ChartFixture.h"

namespace {

// The view pointer is left at its default, since the list tests need only a code and its data
// types.
VIEW_CODE Entry(std::string code, std::vector<int> dataTypes = {17}) { return {std::move(code), std::move(dataTypes)}; }

using ViewCodeList = ChartFixture;

TEST_F(ViewCodeList, RefusesUnknownAndRepeatedCodesAndKeepsTheFirstDataTypes) {
    CViewOfCode list;
    EXPECT_EQ(list.AddCode(Entry("ZZ")), 0) << "the store does not know it";
    EXPECT_EQ(list.GetCount(), 0);
    // The repeated 17 at the front folds into one, but the last 17 stays because a 0 stands
    // between them.
    EXPECT_EQ(list.AddCode(Entry("AU", {17, 17, 0, 17})), 1);
    // A refused repeat is not merged either: its 12 does not appear among the first entry's types.
    EXPECT_EQ(list.AddCode(Entry("AU", {12})), 0);
    EXPECT_EQ(list.AddCode(Entry("au")), 0) << "letter case makes another code, one the store lacks";
    EXPECT_EQ(list.AddCode(Entry("AU ")), 1) << "the store finds it padded, the list holds it as another code";
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFirst().dataTypes, (std::vector<int>{17, 0, 17})) << "only equal neighbours fold";
}

TEST_F(ViewCodeList, RemoveAnswersForTheListNotTheCode) {
    CViewOfCode list;
    EXPECT_EQ(list.RemoveCode(Entry("AU")), 0) << "empty list";
    ASSERT_EQ(list.AddCode(Entry("AU")), 1);
    // The answer 1 only says that the list was not empty. To learn whether a code was really
    // removed, compare the count.
    EXPECT_EQ(list.RemoveCode(Entry("CU")), 1);
    EXPECT_EQ(list.GetCount(), 1) << "nothing removed for a code not held";
    EXPECT_EQ(list.RemoveCode(Entry("AU")), 1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ViewCodeList, FirstOfAnEmptyListIsAnEmptyEntryAndCopiesAreTheCallers) {
    CViewOfCode list;
    const VIEW_CODE first = list.GetFirst();
    EXPECT_TRUE(first.code.empty());
    EXPECT_TRUE(first.dataTypes.empty());
    EXPECT_EQ(first.view, nullptr);
    EXPECT_TRUE(list.Codes().empty());
    ASSERT_EQ(list.AddCode(Entry("AU")), 1);
    // Codes() is copied into a separate vector, so changing and clearing it leaves the list's own
    // entry as AU.
    std::vector<VIEW_CODE> copy = list.Codes();
    copy.front().code = "CU";
    copy.clear();
    EXPECT_EQ(list.GetFirst().code, "AU");
}

}  // namespace
