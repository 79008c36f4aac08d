#include "market/RegionBankName.h"

#include <cstring>

namespace {

// Strings 62031 to 62052: regions for the letters A to V.
const char* const kRegions[] = {
    "北京", "上海", "广州", "深圳", "南京", "大连", "杭州", "宁波", "武汉", "郑州", "重庆",
    "成都", "黑龙江", "广西", "湖北", "湖南", "广东", "河南", "河北", "江苏", "浙江", "大庆",
};
// Strings 62053 to 62064: banks for the letters A to L.
const char* const kBanks[] = {
    "中行", "工行", "农行", "建行", "交行", "浦发", "中信", "招行", "深发", "广发", "民生", "光大",
};

template <size_t count>
const char* NameOfLetter(const char* const (&names)[count], char letter) {
    const int index = letter - 'A';
    return index >= 0 && index < static_cast<int>(count) ? names[index] : " ";
}

}  // namespace

void GetRegionBankName(const char* source, char* out) {
    const char first = source ? source[0] : 0;
    const char second = source && first ? source[1] : 0;
    std::strcpy(out, NameOfLetter(kRegions, first));
    std::strcat(out, NameOfLetter(kBanks, second));
}
