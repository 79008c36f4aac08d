// The install's parameter files hold what each indicator's row says it
// ships, value for value, in both places (the file and the restore's copy).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "indicators/IndicatorParameterRows.h"
#include "market/DrawViewInfo.h"
#include "platform/TestSupport.h"

namespace {

// The file's 32-bit little-endian values; empty when it cannot be read.
std::vector<int32_t> ValuesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int32_t> values(bytes.size() / 4);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        values[i] = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    if (bytes.size() % 4 != 0) values.push_back(-1);
    return values;
}

}  // namespace

TEST(ShippedParameterFiles, EachRowsFileAndItsRestoreCopyHoldTheValuesTheRowShips) {
    const char* source = std::getenv("DEVA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    platform::ScopedInstallFolder folder;
    CDrawViewInfo chart;
    int files = 0;
    for (const ParameterFileFields& file : IndicatorParameterFiles(chart)) {
        const std::string path = file.path;
        if (path.empty()) {
            EXPECT_TRUE(file.shipped.empty()) << "a row without a file ships nothing";
            continue;
        }
        ++files;
        // "\exp\name.ar" below the install folder.
        const std::string name = path.substr(path.rfind('\\') + 1);
        EXPECT_EQ(file.shipped.size(), file.fields.size()) << name;
        EXPECT_EQ(ValuesOf(std::string(source) + "/install/exp/" + name), file.shipped) << name;
        EXPECT_EQ(ValuesOf(std::string(source) + "/install/exp/default/" + name), file.shipped) << name;
    }
    EXPECT_EQ(files, 30);
}
