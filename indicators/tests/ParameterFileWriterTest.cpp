// Parameter files written by the sheet and read back by a new chart, the
// folder's first file told in the log, and the shipped defaults.
#include <gtest/gtest.h>

#include "indicators/ParameterFileWriter.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"

namespace {

// Writes parameter files through the layout a chart hands out for an indicator id, then checks the
// bytes on disk, a second chart's fields and the log. Each test runs on a new fixture, so the
// folder is in place before the body builds its first chart and outlives it. A chart takes its
// parameters from the files while it is constructed, so a chart that should see a file must be
// built after the write.
class ParameterFiles : public ::testing::Test {
protected:
    platform::ScopedInstallFolder folder;
};

}  // namespace

TEST_F(ParameterFiles, AWrittenFileIsWhatTheNextChartReadsInFileOrder) {
    CDrawViewInfo chart;
    const IndicatorParameterFile macd = *chart.ParameterFileOf(6);
    ASSERT_TRUE(WriteParameterFile(macd, {5, 10, 20}));
    EXPECT_EQ(platform::FileSize("exp\\macd_type.ar"), 12);
    const std::optional<std::string> bytes = platform::ReadWholeFile("exp\\macd_type.ar");
    // The length 12 is needed because the literal holds zero bytes, and a plain C string would end
    // at the first of them.
    EXPECT_EQ(*bytes, std::string("\x05\0\0\0\x0a\0\0\0\x14\0\0\0", 12)) << "signal, short, long";
    CDrawViewInfo next;
    EXPECT_EQ(std::make_tuple(next.m_IndexMACD.m_nSignal, next.m_IndexMACD.m_nShort, next.m_IndexMACD.m_nLong),
              std::make_tuple(5, 10, 20));
    const IndicatorParameterFile ma = *chart.ParameterFileOf(0);
    std::vector<int32_t> values;
    for (const int32_t* field : ma.fields) values.push_back(*field);
    ASSERT_TRUE(WriteParameterFile(ma, values));
    // The layout has 18 fields of 4 bytes each: 18 * 4 = 72.
    EXPECT_EQ(platform::FileSize("exp\\k_line.ar"), 72);
    EXPECT_FALSE(WriteParameterFile(macd, {1, 2})) << "a value count other than the layout's";
}

TEST_F(ParameterFiles, TheFolderMadeForTheFirstFileIsAppendedToTheLogOnce) {
    ASSERT_TRUE(platform::WriteWholeFile("Log.txt", "earlier line\r\n"));
    CDrawViewInfo chart;
    ASSERT_TRUE(WriteParameterFile(*chart.ParameterFileOf(3), {6, 12, 24}));
    ASSERT_TRUE(WriteParameterFile(*chart.ParameterFileOf(11), {14}));
    const std::string log = *platform::ReadWholeFile("Log.txt");
    EXPECT_EQ(log.rfind("earlier line\r\n", 0), 0u) << "the log's start stays";
    EXPECT_EQ(log.find("创建EXP目录"), log.rfind("创建EXP目录")) << "one line";
    // find and rfind also agree when both return npos, so this line proves that the text is there
    // at all.
    EXPECT_NE(log.find("创建EXP目录"), std::string::npos);
    EXPECT_TRUE(platform::FolderExists("LOG"));
}

TEST_F(ParameterFiles, TheShippedDefaultsAreReadFromTheDefaultFolder) {
    CDrawViewInfo chart;
    const IndicatorParameterFile kdj = *chart.ParameterFileOf(4);
    EXPECT_FALSE(ReadDefaultParameters(kdj)) << "no default file";
    ASSERT_TRUE(platform::CreateFolders("exp\\default"));
    ASSERT_TRUE(platform::WriteWholeFile("exp\\default\\kdj_type.ar", std::string("\x09\0\0\0\x03\0\0\0", 8)));
    EXPECT_EQ(*ReadDefaultParameters(kdj), (std::vector<int32_t>{9, 3})) << "a short file gives what it holds";
}
