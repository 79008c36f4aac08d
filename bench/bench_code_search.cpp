// The code search: one keystroke of the keyboard wizard and of the side
// bar's code entry box over a code book of 5,000 instruments, beside a plain
// scan of the same records with the wizard's rules.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "lists/FrameEdit.h"
#include "lists/KeyBoardDlg.h"
#include "market/AllCodeInfo.h"
#include "market/CodeBookRecords.h"
#include "market/GB_ControlData.h"
#include "market/ManageHistoryData.h"
#include "market/StoreLinks.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/TestSupport.h"
#include "platform/ui/TestSupport.h"

namespace {

constexpr int kInstruments = 5000;
const char* const kNames[] = {"黄金", "白银", "沪铜", "螺纹", "豆粕", "甲醇", "棉花", "原油"};
const char* const kInitials[] = {"HJ", "BY", "HT", "LW", "DP", "JC", "MH", "YY"};

// The whole code book loaded into a store of a fresh install folder.
struct CodeBook {
    CodeBook() {
        platform::ui::EnsureTestApplication();
        std::string lines;
        for (int i = 0; i < kInstruments; ++i) {
            const std::string code = "C" + std::to_string(10000 + i);
            const std::string name = std::string(kNames[i % 8]) + std::to_string(i % 100);
            lines += "SHFE,SHFE," + code + "," + name + "," + name + "主力,2," + kInitials[i % 8] +
                     std::to_string(i % 100) + ",9:00-11:30|13:30-15:00,,,1,,,,,,\r\n";
        }
        platform::CreateFolders("CODE");
        platform::WriteWholeFile("CODE\\CODEBOOK.DAT", "SHFE 上期所   001\r\n");
        platform::WriteWholeFile("CODE\\SHFE.DAT", lines);
        SetAllowedMarketsSource([] { return std::string("1;"); });
        store.InitNewTik();
    }
    ~CodeBook() { SetAllowedMarketsSource(nullptr); }
    platform::ScopedInstallFolder folder;
    CManageHistoryData store;
    ScopedStoreForTests use{store};
};

// NOTE: one code book for every run of every benchmark: made anew for each
// run, its 5,000 records landed wherever the heap then had room, and the
// plain scan, which walks them record by record, moved by a quarter from
// round to round while the wizard's own array did not.
CodeBook& TheCodeBook() {
    static CodeBook book;
    return book;
}

}  // namespace

static void WizardFirstKeystroke(benchmark::State& state) {
    TheCodeBook();
    CKeyBoardDlg wizard;
    wizard.CreateModeless();
    for (auto _ : state) {
        wizard.Search("H");
        benchmark::DoNotOptimize(wizard.List().GetCount());
    }
    wizard.Destroy();
}
BENCHMARK(WizardFirstKeystroke)->Unit(benchmark::kMicrosecond);

static void WizardSecondKeystroke(benchmark::State& state) {
    TheCodeBook();
    CKeyBoardDlg wizard;
    wizard.CreateModeless();
    for (auto _ : state) {
        state.PauseTiming();
        wizard.Search("H");
        state.ResumeTiming();
        wizard.Search("HJ");
        benchmark::DoNotOptimize(wizard.List().GetCount());
    }
    wizard.Destroy();
}
BENCHMARK(WizardSecondKeystroke)->Unit(benchmark::kMicrosecond);

// A first keystroke in the shown wizard until its list has laid out its
// rows and painted those in sight, what a person waits for (no goal: the
// reference paints nothing). Each keystroke lists other rows than the last.
static void WizardShownKeystroke(benchmark::State& state) {
    TheCodeBook();
    CKeyBoardDlg wizard;
    wizard.CreateModeless();
    wizard.Show(platform::ui::ShowCommand::Show);
    platform::ui::ProcessPendingEvents();
    for (auto _ : state) {
        wizard.Search(state.iterations() % 2 ? "H" : "L");
        // The list lays out its rows and paints the ones in sight now.
        wizard.List().UpdateWindow();
        benchmark::DoNotOptimize(wizard.List().GetCount());
    }
    wizard.Destroy();
}
BENCHMARK(WizardShownKeystroke)->Unit(benchmark::kMicrosecond);

static void CodeBoxKeystroke(benchmark::State& state) {
    TheCodeBook();
    CFrameEdit edit;
    for (auto _ : state) {
        edit.ClearRows();
        edit.m_PreviousResults.clear();
        edit.SearchCode("HJ");
        benchmark::DoNotOptimize(edit.m_RowCodes.size());
    }
}
BENCHMARK(CodeBoxKeystroke)->Unit(benchmark::kMicrosecond);

// The plain reference: one pass over the store's records under one read
// lock, each matched as the wizard matches an instrument (its initials hold
// the typed text, or its code without its padding blanks or its short name
// hold it in any case), the matches kept in a reused list.
// NOTE: it was a strstr over the initials alone, with the tables' lock
// taken twice a record (once for the count): four fifths of its
// instructions were the lock's, and the code and short name went unmatched.
namespace {

// The field upper-cased as the wizard's index holds it: ASCII letters
// outside double-byte characters.
std::string_view UpperCased(std::string_view field, char (&into)[32]) {
    const size_t length = std::min(field.size(), sizeof into);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (platform::IsGbkLeadByte(c) && i + 1 < length) {
            into[i] = field[i];
            into[i + 1] = field[i + 1];
            ++i;
            continue;
        }
        into[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : field[i];
    }
    return {into, length};
}

bool PlainMatch(const tagALL_CODE_INFO& info, std::string_view typed) {
    if (info.m_pDetail) {
        const char* initials = info.m_pDetail->initials;
        if (std::string_view(initials, strnlen(initials, sizeof info.m_pDetail->initials)).find(typed) !=
            std::string_view::npos)
            return true;
    }
    char buffer[32];
    std::string_view code(info.m_szCode, strnlen(info.m_szCode, kCodeLength));
    code = code.substr(0, code.find_last_not_of(' ') + 1);
    if (UpperCased(code, buffer).find(typed) != std::string_view::npos) return true;
    const std::string_view name(info.m_szShortName, strnlen(info.m_szShortName, sizeof info.m_szShortName));
    const std::string_view upper = UpperCased(name, buffer);
    if (upper.find(typed) != std::string_view::npos) return true;
    return upper.substr(0, upper.find_last_not_of(' ') + 1) == "XEU" && std::string_view("EUR   ").find(typed) != std::string_view::npos;
}

void PlainScan(const CManageHistoryData& store, std::string_view typed, std::vector<const tagALL_CODE_INFO*>& matches) {
    matches.clear();
    const auto lock = store.ReadLockCodeTables();
    for (const std::unique_ptr<tagALL_CODE_INFO>& info : store.CodeInfosLocked())
        if (info && PlainMatch(*info, typed)) matches.push_back(info.get());
}

}  // namespace

// NOTE: the honest reference is a flat book: each instrument's upper-cased
// code and short name and its initials in one array made once (the wizard
// and the box keep their own index the same way), scanned in one pass; the
// record-by-record scan above is how the tables are read without one, kept
// as the check of what the wizard matches.
namespace {

struct FlatRecord {
    std::string_view code, shortName, initials, name;  // upper-cased where the wizard upper-cases
    const tagALL_CODE_INFO* info;
};

struct FlatBook {
    explicit FlatBook(const CManageHistoryData& store) {
        const auto lock = store.ReadLockCodeTables();
        std::vector<std::array<size_t, 5>> places;
        for (const std::unique_ptr<tagALL_CODE_INFO>& info : store.CodeInfosLocked()) {
            if (!info) continue;
            char buffer[32];
            std::string_view code(info->m_szCode, strnlen(info->m_szCode, kCodeLength));
            code = code.substr(0, code.find_last_not_of(' ') + 1);
            const std::string_view name(info->m_szShortName, strnlen(info->m_szShortName, sizeof info->m_szShortName));
            const size_t start = text.size();
            text += UpperCased(code, buffer);
            const size_t nameAt = text.size();
            text += UpperCased(name, buffer);
            const size_t initialsAt = text.size();
            if (info->m_pDetail)
                text.append(info->m_pDetail->initials, strnlen(info->m_pDetail->initials, sizeof info->m_pDetail->initials));
            const size_t fullNameAt = text.size();
            text.append(info->m_szName, strnlen(info->m_szName, sizeof info->m_szName));
            places.push_back({start, nameAt, initialsAt, fullNameAt, text.size()});
            infos.push_back(info.get());
        }
        for (size_t i = 0; i < places.size(); ++i) {
            const auto& at = places[i];
            const std::string_view all(text);
            records.push_back({all.substr(at[0], at[1] - at[0]), all.substr(at[1], at[2] - at[1]),
                               all.substr(at[2], at[3] - at[2]), all.substr(at[3], at[4] - at[3]), infos[i]});
        }
    }
    std::string text;
    std::vector<const tagALL_CODE_INFO*> infos;
    std::vector<FlatRecord> records;
};

FlatBook& TheFlatBook() {
    static FlatBook book(TheCodeBook().store);
    return book;
}

bool Holds(std::string_view text, std::string_view typed) { return text.find(typed) != std::string_view::npos; }

// The wizard's rules for an instrument over the flat book.
void FlatWizardScan(const FlatBook& book, std::string_view typed, std::vector<const FlatRecord*>& matches) {
    matches.clear();
    for (const FlatRecord& record : book.records)
        if (Holds(record.initials, typed) || Holds(record.code, typed) || Holds(record.shortName, typed) ||
            (record.shortName == "XEU" && Holds("EUR   ", typed)))
            matches.push_back(&record);
}

// The box's rows for a typed text of letters: the short names that hold it,
// then the initials that do, each instrument once, its name and code.
void FlatCodeBoxScan(const FlatBook& book, std::string_view typed, std::vector<const FlatRecord*>& byName,
                     std::vector<const FlatRecord*>& byInitials, std::vector<std::string>& names,
                     std::vector<std::string>& codes) {
    byName.clear();
    byInitials.clear();
    for (const FlatRecord& record : book.records) {
        if (Holds(record.shortName, typed))
            byName.push_back(&record);
        else if (Holds(record.initials, typed))
            byInitials.push_back(&record);
    }
    names.clear();
    codes.clear();
    for (const auto* list : {&byName, &byInitials})
        for (const FlatRecord* record : *list) {
            names.emplace_back(record->name);
            codes.emplace_back(record->info->m_szCode, strnlen(record->info->m_szCode, kCodeLength));
        }
}

}  // namespace

static void PlainWizardScan(benchmark::State& state) {
    CodeBook& book = TheCodeBook();
    const FlatBook& flat = TheFlatBook();
    std::vector<const tagALL_CODE_INFO*> matches;
    std::vector<const FlatRecord*> flatMatches;
    {
        // The same instruments as the wizard's, in the tables and in the flat book.
        CKeyBoardDlg wizard;
        wizard.CreateModeless();
        wizard.Search("H");
        const std::vector<tagWIZARD_ITEM*> results = wizard.Results();
        const auto instruments = std::count_if(results.begin(), results.end(), [](const auto* item) {
            return item->type == tagWIZARD_ITEM::kInstrument;
        });
        wizard.Destroy();
        PlainScan(book.store, "H", matches);
        FlatWizardScan(flat, "H", flatMatches);
        if (static_cast<size_t>(instruments) != matches.size() || matches.empty() ||
            flatMatches.size() != matches.size()) {
            state.SkipWithError("the plain scan and the wizard match other instruments");
            return;
        }
    }
    for (auto _ : state) {
        FlatWizardScan(flat, "H", flatMatches);
        benchmark::DoNotOptimize(flatMatches.data());
    }
}
BENCHMARK(PlainWizardScan)->Unit(benchmark::kMicrosecond);

static void PlainCodeBoxScan(benchmark::State& state) {
    const FlatBook& flat = TheFlatBook();
    std::vector<const FlatRecord*> byName, byInitials;
    std::vector<std::string> names, codes;
    {
        // The box's rows, in its order.
        CFrameEdit edit;
        edit.SearchCode("HJ");
        FlatCodeBoxScan(flat, "HJ", byName, byInitials, names, codes);
        if (names != edit.m_RowNames || codes != edit.m_RowCodes || codes.empty()) {
            state.SkipWithError("the plain scan and the code box list other rows");
            return;
        }
    }
    for (auto _ : state) {
        FlatCodeBoxScan(flat, "HJ", byName, byInitials, names, codes);
        benchmark::DoNotOptimize(codes.data());
    }
}
BENCHMARK(PlainCodeBoxScan)->Unit(benchmark::kMicrosecond);

namespace {
void PrintGoals(const benchgoals::Results& results) {
    const benchgoals::Per perInstrument{1.0, "", static_cast<double>(kInstruments)};
    benchgoals::TimeRatioAtMost(results, "wizard keystroke", "WizardFirstKeystroke", "PlainWizardScan", 1.2, perInstrument);
    benchgoals::TimeRatioAtMost(results, "wizard narrowing keystroke", "WizardSecondKeystroke", "PlainWizardScan", 1.2,
                                perInstrument);
    benchgoals::TimeRatioAtMost(results, "code box keystroke", "CodeBoxKeystroke", "PlainCodeBoxScan", 1.5, perInstrument);
}
}  // namespace

BENCH_GOALS_MAIN(PrintGoals)
