/*
 * Checks that RestoreNewsPage undoes RearrangeNewsPage on pages of at least kNewsRearrangedBytes,
 * and that both leave a shorter page alone.
 */
#include "common/NewsPageOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bytes run from '!' to 'z' and repeat after 90, so neighbours differ and a moved byte shows
// up in a comparison.
std::string Page(size_t size) {
    std::string page;
    for (size_t i = 0; i < size; ++i) page += static_cast<char>('!' + i % 90);
    return page;
}

TEST(NewsPageOrderTest, ARearrangedPageComesBackAsTheSiteWroteIt) {
    for (const size_t size : {kNewsRearrangedBytes, kNewsRearrangedBytes + 1, size_t{4000}}) {
        SCOPED_TRACE(size);
        const std::string written = Page(size);
        std::string sent = written;
        RearrangeNewsPage(sent);
        EXPECT_NE(sent.substr(0, kNewsRearrangedBytes), written.substr(0, kNewsRearrangedBytes));
        EXPECT_EQ(sent.substr(kNewsRearrangedBytes), written.substr(kNewsRearrangedBytes)) << "only the head moves";
        RestoreNewsPage(sent);
        EXPECT_EQ(sent, written);
    }
}

TEST(NewsPageOrderTest, TheFirstStepBringsTheHeadsLast97BytesToTheFront) {
    // The scheme is the site's: its first step, the only one that reaches
    // byte 0, puts the sent byte 462 (559 - 97) there.
    std::string page = Page(600);
    // Read before the restore, which works in place. Byte 462 is '-' (462 % 90 = 12) while byte 0
    // is '!', so a restore that did nothing would fail.
    const char expected = page[462];
    RestoreNewsPage(page);
    EXPECT_EQ(page[0], expected);
}

TEST(NewsPageOrderTest, APageShorterThanTheHeadIsLeftAsItCame) {
    std::string page = Page(kNewsRearrangedBytes - 1);
    const std::string sent = page;
    RestoreNewsPage(page);
    EXPECT_EQ(page, sent);
    RearrangeNewsPage(page);
    EXPECT_EQ(page, sent);
}

}  // namespace
