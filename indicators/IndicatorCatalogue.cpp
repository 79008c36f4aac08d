/*
 * Looks up an indicator's list name and its menu label in a constant table whose row number is the
 * indicator id. Position is the only link between an id and its names, so a new row has to stand
 * at the place of its id. Both lookups test the id before they index, and the views they return
 * point at string literals, which stay valid for the whole run.
 */
#include "indicators/IndicatorCatalogue.h"

namespace {

struct CatalogueEntry {
    const char* listName;
    const char* menuLabel;
};

// The size is fixed by kIndicatorNameCount: an extra row fails to compile, while a missing one
// leaves null pointers at the end, which a string_view cannot be built from.
constexpr CatalogueEntry kCatalogue[kIndicatorNameCount] = {
    {"移动平均线", "MA  移动平均线"},
    {"成交量", "VOL  成交量"},
    {"持仓量", "持仓量"},
    {"相对强弱指标", "RSI  相对强弱指标"},
    {"随机指标", "KDJ  随机指标"},
    {"动量指标", "动量指标"},
    {"MACD线", "MACD  平滑异同移动平均线"},
    {"乖离率", "BIAS  乖离率"},
    {"布林带(BOLL)", "布林带(BOLL)"},
    {"开收盘价走势图", "开收盘价走势图"},
    {"威廉指标", "W%R  威廉指标"},
    {"趋向指标", "DMI  趋向指标"},
    {"量相对强弱指标", "VRSI  量相对强弱指标"},
    {"%BB指标", "%BB  指标"},
    {"心理线", "PSY  心理线"},
    {"AR.BR", "AR.BR"},
    {"VR", "VR  成交量变异率"},
    {"成交量净额", "成交量净额"},
    {"多空指标", "多空指标"},
    {"抛物式转向", "SAR  抛物式转向"},
    {"宝塔线", "TWR  宝塔线"},
    {"指数点成交值", "指数点成交值"},
    {"逆势操作", "CDP  逆势操作"},
    {"EXPMA", "EXPMA  指数平均数"},
    {"DK", "DK"},
    {"重量指标", "重量指标"},
    {"米奇基数通道(MIKE)", "米奇基数通道(MIKE)"},
    {"齐坚指标", "齐坚指标"},
    {"随机动量", "随机动量"},
    {"随机动量指数", "随机动量指标"},
    {"黑马价线", "黑马价线"},
    {"黑马量线", "黑马量线"},
    {"振荡指标", "ZF  振荡指标"},
    {"热点线", "热点线"},
    {"移动平均乖离", "移动平均乖离"},
    {"移动平均量乖离", "移动平均量乖离"},
    {"KD", "KD指标"},
    {"保利价通道", "保利价通道"},
    {"TIK", "TIK"},
    {"TIK_VOLUME", "TIK量"},
    {"TIK_PV", ""},
};

}  // namespace

std::string_view IndicatorName(int id) {
    if (id < 0 || id >= kIndicatorNameCount) return {};
    return kCatalogue[id].listName;
}

std::string_view IndicatorMenuLabel(int id) {
    if (id < 0 || id >= kIndicatorNameCount) return {};
    return kCatalogue[id].menuLabel;
}
