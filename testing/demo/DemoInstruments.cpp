/*
 * Picks the instruments the demo market trades from the store's code books and gives each a
 * believable starting price. The three Choose functions filter the books in different ways, but
 * all build their entries through InstrumentAtItsLevel, which reads the decimals from the store's
 * snapshot and turns a level into whole units of the last decimal. Levels are looked up from the
 * most specific to the least: full code, product letters, commodity type, so a code missing from
 * both tables still gets one. ChooseListedCodes and ChooseHongKongGoods take a list chosen earlier
 * and leave its codes out.
 */
#include "testing/demo/DemoInstruments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "common/TextTrim.h"
#include "market/AllCodeInfo.h"
#include "market/ManageHistoryData.h"
#include "market/Records.h"

namespace {

// Codes of the demo's code books, and the futures products by their letters.
// Codes are matched first, so that COMEX silver "SI" is not the Guangzhou
// silicon "si" and Shanghai gold "AUTD" is quoted like the futures "au".
const std::unordered_map<std::string_view, double>& CodeLevels() {
    // Built on the first call and kept until the program ends. The keys are views of string
    // literals, which live as long; a key made from a temporary string would dangle.
    static const std::unordered_map<std::string_view, double> levels = {
        // Indices.
        {"000001", 3300}, {"000016", 2700}, {"000300", 3900}, {"9901", 10500}, {"399006", 2100},
        {"HSKI", 20000}, {"HSCEI", 7000}, {"HSTECH", 4500}, {"USDX", 104},
        // Hong Kong shares and index futures.
        {"00700", 380}, {"00005", 70}, {"00001", 40}, {"00388", 300}, {"09988", 85}, {"03690", 130},
        {"00941", 75}, {"01299", 60}, {"02318", 45}, {"00939", 5.8}, {"01398", 4.6}, {"03988", 3.5},
        {"01810", 18}, {"01211", 240}, {"00883", 19}, {"00857", 6.5}, {"00386", 4.4},
        {"02800", 25}, {"27001", 0.25},
        {"HSI", 20000}, {"MHI", 20000}, {"HHI", 7000}, {"MCH", 7000}, {"HTI", 4500},
        // Gold exchange.
        {"AUTD", 620}, {"MAUTD", 620}, {"AGTD", 7900}, {"AU9999", 620}, {"AU9995", 620}, {"AU100G", 620},
        {"PT9995", 230},
        // Foreign futures and spot metals.
        {"CL", 75}, {"NG", 2.9}, {"HO", 2.4}, {"RBOB", 2.2}, {"GC", 2400}, {"SI", 29}, {"HG", 4.3},
        {"PL", 980}, {"PA", 1000}, {"BRN", 80}, {"GOIL", 720}, {"LMCU", 9600}, {"LMAL", 2500},
        {"LMZN", 2800}, {"LMPB", 2150}, {"LMNI", 17000}, {"LMSN", 32000}, {"XAU", 2400}, {"XAG", 29},
        {"XPT", 980}, {"XPD", 1000},
        // Currency pairs, bank quotes and the yuan's board rates (yuan a hundred).
        {"EURUSD", 1.085}, {"GBPUSD", 1.27}, {"AUDUSD", 0.66}, {"NZDUSD", 0.61}, {"USDJPY", 150},
        {"USDCHF", 0.88}, {"USDCAD", 1.36}, {"USDHKD", 7.82}, {"USDSGD", 1.34}, {"USDCNY", 7.2},
        {"USDCNH", 7.21}, {"EURJPY", 163}, {"EURGBP", 0.855}, {"EURCHF", 0.955}, {"EURAUD", 1.65},
        {"EURCAD", 1.47}, {"GBPJPY", 190}, {"GBPCHF", 1.12}, {"AUDJPY", 99}, {"AUDNZD", 1.09},
        {"CADJPY", 110}, {"CHFJPY", 170}, {"NZDJPY", 91}, {"SPEUR", 1.085}, {"SPGBP", 1.27},
        {"SPAUD", 0.66}, {"SPNZD", 0.61}, {"SPJPY", 150}, {"SPCHF", 0.88}, {"SPCAD", 1.36},
        {"SPHKD", 7.82}, {"PJUSD", 720}, {"PJEUR", 780}, {"PJJPY", 4.8}, {"PJHKD", 92}, {"PJGBP", 915},
        {"PJAUD", 475}, {"PJCAD", 530}, {"PJCHF", 815}, {"PJSGD", 535},
    };
    return levels;
}

const std::unordered_map<std::string_view, double>& ProductLevels() {
    // The whole run of letters must match, not a prefix: "cs2501" finds "cs" at 2700 and not "c"
    // at 2300. Case counts, so "CU2501" does not find "cu".
    static const std::unordered_map<std::string_view, double> levels = {
        // Shanghai and its energy exchange.
        {"cu", 76000}, {"al", 20500}, {"zn", 24000}, {"pb", 17000}, {"ni", 125000}, {"sn", 260000},
        {"ao", 3200}, {"au", 620}, {"ag", 7900}, {"rb", 3400}, {"hc", 3500}, {"ss", 13500}, {"fu", 3100},
        {"bu", 3500}, {"ru", 16500}, {"br", 12500}, {"sp", 5800}, {"sc", 540}, {"lu", 3900}, {"nr", 13000},
        {"bc", 68000}, {"ec", 1500},
        // Dalian.
        {"m", 2900}, {"y", 7900}, {"a", 4200}, {"b", 3800}, {"p", 8600}, {"c", 2300}, {"cs", 2700},
        {"jd", 3300}, {"lh", 15000}, {"l", 7900}, {"v", 5200}, {"pp", 7300}, {"eg", 4500}, {"eb", 8200},
        {"pg", 4500}, {"j", 1900}, {"jm", 1200}, {"i", 780},
        // Zhengzhou.
        {"SR", 5900}, {"CF", 14000}, {"TA", 4900}, {"MA", 2500}, {"FG", 1200}, {"SA", 1700}, {"RM", 2400},
        {"OI", 8900}, {"PF", 7000}, {"SH", 2400}, {"PX", 7000}, {"AP", 7800}, {"CJ", 11000}, {"UR", 1800},
        {"SF", 6200}, {"SM", 6000}, {"PK", 8500},
        // Financial futures and Guangzhou.
        {"IF", 3900}, {"IH", 2700}, {"IC", 5800}, {"IM", 6200}, {"TS", 102.5}, {"TF", 105.8}, {"T", 108.5},
        {"TL", 118}, {"si", 9500}, {"lc", 75000}, {"ps", 45000},
    };
    return levels;
}

// What an instrument of a kind the tables do not name starts at, by the
// code book's commodity types.
double KindLevel(int commodityType) {
    // Types 1, 5 and 6 have no case of their own and start at 4000, like an unknown type.
    switch (commodityType) {
    case 0: return 50;     // Hong Kong share
    case 2: return 3000;   // index
    case 3: return 1.2;    // currency pair
    case 4: return 1500;   // spot metal
    case 7: return 20000;  // Hong Kong index future
    default: return 4000;  // futures
    }
}

std::string_view ProductOf(std::string_view code) {
    // "cu2501" gives "cu". Without a digit the search returns npos and substr keeps the whole
    // code; a code that starts with a digit gives an empty product, which matches no entry.
    const size_t digit = code.find_first_of("0123456789");
    return code.substr(0, digit);
}

}  // namespace

double DemoPriceLevel(std::string_view code, int commodityType) {
    // The tables hold codes without blanks, so a padded "HSI   " has to be trimmed before it can
    // match and give 20000.
    code = TrimRight(code);
    if (auto it = CodeLevels().find(code); it != CodeLevels().end()) return it->second;
    if (auto it = ProductLevels().find(ProductOf(code)); it != ProductLevels().end()) return it->second;
    // A code such as "00002" of type 0 gets here: it is in neither table and has no product
    // letters, so it starts at 50.
    return KindLevel(commodityType);
}

int64_t DemoPriceUnits(std::string_view code, int commodityType, int decimals) {
    // EURUSD at 1.085 with four decimals becomes 10850. The product of two doubles can land just
    // below a whole number, and a plain cast would then lose a unit.
    return std::llround(DemoPriceLevel(code, commodityType) * std::pow(10.0, decimals));
}

namespace {

DemoInstrument InstrumentAtItsLevel(CManageHistoryData& store, tagALL_CODE_INFO* info) {
    // strnlen stops at the end of the field, so a code that fills m_szCode without a terminating
    // zero is still read correctly. Trailing blanks stay in the code, which is why the comparisons
    // below trim it.
    const std::string code(info->m_szCode, strnlen(info->m_szCode, sizeof info->m_szCode));
    // Zeroed first, so that the decimals read 0 if CopySnapshot fills nothing in.
    tagQUOTE_SNAPSHOT snapshot{};
    store.CopySnapshot(info, &snapshot);
    DemoInstrument instrument;
    instrument.code = code;
    instrument.decimals = snapshot.decimals;
    const int commodityType = store.GetCommodityType(info);
    instrument.tradesCarryAmount = commodityType != 1 && commodityType != 6;
    instrument.previousClose = DemoPriceUnits(code, commodityType, snapshot.decimals);
    // The day starts flat at the previous close; high and low widen from there as trades come in.
    instrument.price = instrument.open = instrument.high = instrument.low = instrument.previousClose;
    return instrument;
}

}  // namespace

std::vector<DemoInstrument> ChooseDemoInstruments(CManageHistoryData& store, std::string_view firstCode,
                                                  size_t perExchange) {
    std::vector<DemoInstrument> instruments;
    std::map<uint8_t, size_t> taken;
    auto add = [&](tagALL_CODE_INFO* info) { instruments.push_back(InstrumentAtItsLevel(store, info)); };
    // This one is added ahead of the loop, neither counted in `taken` nor held to six characters,
    // so its exchange can supply perExchange + 1 entries.
    tagALL_CODE_INFO* first = store.FindCodeInfo(firstCode);
    if (first) add(first);
    for (int i = 0; i < store.GetCodeCount(); ++i) {
        tagALL_CODE_INFO* info = store.GetCodeInfoAt(i);
        // Quote packets carry codes of up to six characters.
        if (info == nullptr || info == first) continue;
        const size_t length = strnlen(info->m_szCode, sizeof info->m_szCode);
        if (length == 0 || length > 6) continue;
        // A new exchange starts at zero, and the count is compared before it is raised: with
        // perExchange 2, counts 0 and 1 pass and 2 does not. Codes skipped above use up no place.
        if (taken[info->m_cExchangeId]++ < perExchange) add(info);
    }
    return instruments;
}

std::vector<DemoInstrument> ChooseListedCodes(CManageHistoryData& store, std::string_view codes,
                                              const std::vector<DemoInstrument>& chosen) {
    std::vector<DemoInstrument> listed;
    // Each pass cuts off the text before the next comma. What follows the last comma is not read,
    // so "A,B" gives only A.
    for (size_t comma = codes.find(','); comma != std::string_view::npos; comma = codes.find(',')) {
        const std::string_view code = TrimRight(codes.substr(0, comma));
        // `code` stays valid, as this only moves the start of the view and leaves the characters
        // alone.
        codes.remove_prefix(comma + 1);
        tagALL_CODE_INFO* info = code.empty() || code.size() > 6 ? nullptr : store.FindCodeInfo(code);
        if (!info) continue;
        // Checked against `listed` as well, so that a code repeated in the list comes once.
        const auto same = [&](const DemoInstrument& other) { return TrimRight(other.code) == code; };
        if (std::none_of(chosen.begin(), chosen.end(), same) && std::none_of(listed.begin(), listed.end(), same))
            listed.push_back(InstrumentAtItsLevel(store, info));
    }
    return listed;
}

std::vector<DemoInstrument> ChooseHongKongGoods(CManageHistoryData& store, const std::vector<DemoInstrument>& chosen) {
    std::vector<DemoInstrument> goods;
    for (int i = 0; i < store.GetCodeCount(); ++i) {
        tagALL_CODE_INFO* info = store.GetCodeInfoAt(i);
        if (info == nullptr || info->m_cExchangeId != kHongKongExchangeId ||
            store.GetCommodityType(info) != kHongKongRecordType)
            continue;
        // Built before the check because the comparison needs its code. Neither the number of
        // goods nor the length of their codes is limited here, unlike in ChooseDemoInstruments.
        DemoInstrument instrument = InstrumentAtItsLevel(store, info);
        const auto same = [&](const DemoInstrument& other) { return TrimRight(other.code) == TrimRight(instrument.code); };
        if (std::none_of(chosen.begin(), chosen.end(), same)) goods.push_back(std::move(instrument));
    }
    return goods;
}
