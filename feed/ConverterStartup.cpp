/*
 * Brings the converter from nothing to ready in one fixed sequence and takes it down again. Each
 * check that fails returns its own result at once, so the steps after it have not run. The install
 * folder is settled early because the journal, the data folders and the code book are all found
 * through it.
 */
#include "feed/ConverterStartup.h"

#include <filesystem>
#include <new>

#include "feed/AgentLoginResults.h"
#include "feed/CodeFileJournal.h"
#include "feed/ConverterRecordWriters.h"
#include "feed/ConverterUtilities.h"
#include "feed/DayBarCorrections.h"
#include "feed/FeedConverter.h"
#include "feed/FeedPacketDecoder.h"
#include "feed/GoodsTextWriter.h"
#include "feed/HongKongGoods.h"
#include "feed/NewsCategoryTables.h"
#include "feed/NewsFeedHandlers.h"
#include "feed/NewsTitleFile.h"
#include "feed/RecentTitleRing.h"
#include "feed/TradingSessionTable.h"
#include "market/NewsTitleStore.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr const char* kDataFolders[] = {"MIN", "MIN30", "TIK", "DAY", "TXT", "NEWS", "S&R", "ECONOMY", "TIME"};

// Without menu.ini in the install folder the current directory becomes the install folder; when
// that cannot be read, the folder stays as it was.
void TakeWorkingDirectoryWithoutMenu() {
    if (platform::FileExists(platform::InstallPath("menu.ini").string())) return;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error) platform::SetInstallFolder(current);
}

int16_t Prepare() {
    CFeedConverter& converter = TheConverter();
    converter.Start();
    converter.SetRecordHandlers(StandardRecordHandlers());
    ConverterGoodsTexts().Reset();
    TakeWorkingDirectoryWithoutMenu();
    FeedDecoderInit(0);
    FeedRecordDecoderInit(0);
    ClearFeedPacketCounters();
    RestartDayBarCorrections();
    // The result is not used: a code file that could not be written does not stop the start, and
    // the journal stays for the next one.
    ReplayCodeFileJournal();
    ConverterSessionTable().Load();
    // NOTE: without the goods files' tables every Hong Kong record would be
    // refused and no window could register, so the start-up loads them.
    TheHongKongGoods().LoadCodeInfoFiles();
    for (const char* folder : kDataFolders) platform::CreateFolders(platform::InstallPath(folder).string());
    if (GetAllowedMarkets().empty()) return kConverterNoAllowedMarkets;
    // Comes before the code book and news category checks, so the converter is already marked when
    // either of them ends the start.
    converter.MarkInitialised();
    if (!platform::FileExists(platform::InstallPath("CODE\\CODEBOOK.DAT").string())) return kConverterNoCodeBook;

    HistoryTitleStore().StoreTitles(nullptr, 0);
    HistoryTitleStore().SetCapacity(NewsTitleFileCapacity());
    // A title file that cannot be created does not stop the start.
    InitNewsTitleFile();
    RealTimeTitleStore().Reset();
    g_nTitlePending = 0;
    g_nNewsCodeNumber = 0;
    converter.News().Reset();
    if (!ConverterNewsTypes().Load()) return kConverterNoNewsTypes;
    // Set last, so the agent mode shows only after every check has passed.
    g_nReceiverMode = kAgentReceiverMode;
    return kConverterReady;
}

}  // namespace

int16_t InitConver(int) {
    try {
        return Prepare();
    } catch (const std::bad_alloc&) {
        return kConverterStoreNotAllocated;
    }
}

void ExitConver() {
    // Stopped first, so that no later frame adds to the buffers flushed below.
    TheConverter().Stop();
    SetConverMainWnd(nullptr);
    // What is still buffered would be lost with the run.
    FlushDayBarCorrections();
    ConverterGoodsTexts().Flush();
    RealTimeTitleStore().Reset();
    HistoryTitleStore().StoreTitles(nullptr, 0);
}
