#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "feed/CurrentViewOfCode.h"
#include "history/HistoryProtocol.h"
#include "history/ToolOfNewHistoryServer.h"
#include "feed/FeedFlags.h"
#include "market/HistoryRecordLimits.h"
#include "history/tests/HistoryClientFixture.h"
#include "platform/Files.h"
#include "testing/HistoryServerPeer.h"

namespace {

// The jobs with the record limits at 10,000, as the login sets them.
class HistoryJobs : public HistoryClientFixture {
protected:
    void SetUp() override {
        HistoryClientFixture::SetUp();
        for (auto& limit : g_HistoryRecordLimits) limit = 10000;
        ShowIn({DATATYPE_MIN1});
    }
    void TearDown() override {
        for (auto& limit : g_HistoryRecordLimits) limit = 0;
        HistoryClientFixture::TearDown();
    }
    static std::string Slot(const char* code) {
        std::string slot(7, '\0');
        std::memcpy(slot.data(), code, std::strlen(code));
        return slot;
    }
};

TEST_F(HistoryJobs, ASeriesJobForACodeNoViewOfItsKindShowsSendsNothing) {
    EXPECT_EQ(m_client.DoTikJob(Slot("AU").data(), 1), 0);
    EXPECT_EQ(m_client.DoMinJob(Slot("XX").data(), 1), 0);
    EXPECT_EQ(m_client.DoMinJob(Slot("AU").data(), 0), 0);
    EXPECT_EQ(m_peer.RequestCount(), 0u);
}

TEST_F(HistoryJobs, AMinuteJobOnAnEmptyFolderDownloadsFromNowAndWritesTheFile) {
    const auto bars = CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20240103095900", 300, 500, 9);
    m_peer.SetBars("AU", SERIES_MINUTE, bars);
    EXPECT_EQ(m_client.DoMinJob(Slot("AU").data(), 1), 1);
    ASSERT_EQ(m_peer.RequestCount(), 1u);
    const HistoryPeerRequest request = m_peer.Requests().front();
    EXPECT_EQ(request.requestCode, kRequestMinutesDirect);
    EXPECT_EQ(request.startTime, "20240103100000");
    // The file holds what the server sent, as the store reads it back.
    std::vector<stock> read;
    int32_t markers[3] = {};
    ASSERT_TRUE(platform::FileExists(PathOf(SERIES_MINUTE)));
    store.ReadBarFileMapped(platform::InstallPath(PathOf(SERIES_MINUTE)).string(), DATATYPE_MIN1, read, markers);
    ASSERT_EQ(read.size(), bars.size());
    EXPECT_EQ(std::memcmp(&read.back(), &bars.back(), sizeof(stock)), 0);
    EXPECT_EQ(std::memcmp(&read.front(), &bars.front(), sizeof(stock)), 0);
}

// A server that sends nothing is left after one short wait, not after the
// whole-reply wait, and the next server of the list answers; with none
// answering the user is told.
TEST_F(HistoryJobs, ASilentServerIsLeftAfterTheFirstByteWaitForTheNextOne) {
    CHistoryServerPeer silent;
    silent.SetFault(CHistoryServerPeer::Fault::Silence);
    ASSERT_TRUE(silent.Start());
    m_client.SetReceiveTimeout(600 * 1000);
    m_client.SetSilenceTimeout(200);
    m_peer.SetBars("AU", SERIES_MINUTE, CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20240103095900", 300, 500, 9));

    m_servers.Set({silent.Entry(), m_peer.Entry()});
    EXPECT_EQ(m_client.DoMinJob(Slot("AU").data(), 1), 1);
    EXPECT_EQ(silent.RequestCount(), 1u) << "one try of the silent server";
    EXPECT_EQ(m_peer.RequestCount(), 1u);
    EXPECT_TRUE(platform::FileExists(PathOf(SERIES_MINUTE)));
    EXPECT_FALSE(m_client.NoServerAnswers());

    m_servers.Set({silent.Entry()});
    m_client.DoMinJob(Slot("AU").data(), 2);
    EXPECT_EQ(silent.RequestCount(), 2u);
    EXPECT_TRUE(m_client.NoServerAnswers());
    m_servers.Set({m_peer.Entry()});
    m_client.DoMinJob(Slot("AU").data(), 2);
    EXPECT_FALSE(m_client.NoServerAnswers()) << "the server is back";
    silent.Stop();
}

// A server that holds its reply after a few bytes, cuts it or announces a
// lying length is no answer: the next server of the list is asked, and with
// none answering the user is told. Before, any byte counted as an answer:
// the next server was never asked and the warning was cleared.
TEST_F(HistoryJobs, AHeldCutOrLyingReplyIsNoAnswerAndTheNextServerIsAsked) {
    struct Case {
        const char* name;
        CHistoryServerPeer::Fault fault;
        int64_t parameter;
        size_t triesOfTheFaultyServer;
    };
    const Case cases[] = {
        {"holds after 12 bytes of the head", CHistoryServerPeer::Fault::HoldAfterBytes, 12, 1},
        {"holds after the head", CHistoryServerPeer::Fault::HoldAfterBytes, 34, 1},
        {"cuts the records", CHistoryServerPeer::Fault::CutReply, 0, 3},
        {"closes after 12 bytes", CHistoryServerPeer::Fault::CloseAfterBytes, 12, 3},
        {"announces a negative length", CHistoryServerPeer::Fault::WrongTotalLength, -5, 3},
    };
    m_client.SetSilenceTimeout(200);
    const auto bars = CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20240103095900", 300, 500, 9);
    m_peer.SetBars("AU", SERIES_MINUTE, bars);
    for (const Case& c : cases) {
        CHistoryServerPeer faulty;
        // Older bars too, so that the request for more history has records to cut or hold.
        faulty.SetBars("AU", SERIES_MINUTE,
                       CHistoryServerPeer::GenerateBars(SERIES_MINUTE, "20240103095900", 900, 500, 9));
        faulty.SetFault(c.fault, c.parameter);
        ASSERT_TRUE(faulty.Start());
        const size_t answered = m_peer.RequestCount();

        m_servers.Set({faulty.Entry(), m_peer.Entry()});
        EXPECT_EQ(m_client.DoMinJob(Slot("AU").data(), 1), 1) << c.name;
        EXPECT_EQ(faulty.RequestCount(), c.triesOfTheFaultyServer) << c.name;
        EXPECT_EQ(m_peer.RequestCount(), answered + 1) << c.name;
        EXPECT_FALSE(m_client.NoServerAnswers()) << c.name;
        EXPECT_EQ(m_servers.Entries().front(), m_peer.Entry()) << c.name << ": the next request asks it first";

        m_servers.Set({faulty.Entry()});
        m_client.DoMinJob(Slot("AU").data(), 2);
        EXPECT_TRUE(m_client.NoServerAnswers()) << c.name;
        faulty.Stop();
    }
}

TEST_F(HistoryJobs, TheRequestWindowFollowsTheAgeOfTheLastBarHeld) {
    struct Case {
        const char* name;
        int kind;
        int64_t ageSeconds;
        int form;
        int64_t startOffsetSeconds;  // from now, for the direct form
    };
    const Case cases[] = {
        {"minute 600 minutes old", SERIES_MINUTE, 600 * 60, 0, 0},
        {"minute 1200 minutes old", SERIES_MINUTE, 1200 * 60, 1, 0},
        {"30-minute 20 days old", SERIES_MIN30, 20 * 86400, 0, 0},
        {"30-minute 21 days old", SERIES_MIN30, 21 * 86400, 1, 0},
        {"day 1000 days old", SERIES_DAY, 1000LL * 86400, 0, 0},
        {"day 1001 days old", SERIES_DAY, 1001LL * 86400, 1, 86400},
    };
    const int64_t now = LocalEpoch(2024, 1, 3, 10, 0);
    const auto text = [](int64_t epoch) {
        const platform::LocalTime t = platform::ToLocal(epoch);
        char out[32];
        std::snprintf(out, sizeof out, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
        return std::string(out);
    };
    for (const Case& c : cases) {
        const std::string last = text(now - c.ageSeconds);
        const RequestWindow window = m_client.ChooseRequestWindow("AU", "SHFE", last, c.kind, now);
        EXPECT_EQ(window.form, c.form) << c.name;
        if (c.form == 0) {
            EXPECT_EQ(window.start, last) << c.name;
            EXPECT_EQ(window.end, text(now)) << c.name;
            EXPECT_EQ(window.direction, -1) << c.name;
        } else {
            EXPECT_EQ(window.start, text(now + c.startOffsetSeconds)) << c.name;
            EXPECT_EQ(window.direction, 1) << c.name;
        }
    }
    EXPECT_EQ(m_client.ChooseRequestWindow("AU", "SHFE", "", SERIES_DAY, now).start, text(now));
}

TEST_F(HistoryJobs, ASnapshotJobOf45CodesSendsRequestsOf20And20And5) {
    std::string codes;
    for (int i = 0; i < 45; ++i) {
        char slot[8];
        std::snprintf(slot, sizeof slot, "%-6.6s", ("C" + std::to_string(i)).c_str());
        codes.append(slot, 7);
    }
    int done = 0;
    m_client.SetSnapshotsDone([&] { ++done; });
    EXPECT_EQ(m_client.DoSnapshotJob(codes.data(), 45), 1);
    const auto requests = m_peer.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const int32_t expected[] = {20, 20, 5};
    for (size_t i = 0; i < 3; ++i) {
        int32_t count = 0;
        std::memcpy(&count, requests[i].bytes.data() + 18, 4);
        EXPECT_EQ(count, expected[i]);
        EXPECT_EQ(requests[i].requestCode, kRequestSnapshots);
    }
    EXPECT_EQ(requests[2].bytes.substr(22, 7), std::string("C40   \0", 7));
    EXPECT_EQ(done, 1);
}

TEST_F(HistoryJobs, ViewDataModesQueueTheirJobs) {
    m_views.AddQuoteCode("AU");
    int wakes = 0;
    m_client.SetManagerWake([&] { ++wakes; });
    struct Case {
        int mode;
        std::vector<int32_t> types;
    };
    const Case cases[] = {{0, {DATATYPE_SNAPSHOT}}, {2, {DATATYPE_MIN1}}, {1, {DATATYPE_MIN1, DATATYPE_SNAPSHOT}}};
    for (const Case& c : cases) {
        CToolOfNewHistoryServer client;
        client.SetManageMemory(&store);
        client.SetViewOfCode(&m_views);
        client.SetManagerWake([&] { ++wakes; });
        EXPECT_EQ(client.RequestViewData(c.mode), 1);
        std::vector<int32_t> types;
        client.m_TaskList.ForEachJob([&](tagJobDesc& job) {
            types.push_back(job.datatype);
            if (job.datatype != DATATYPE_SNAPSHOT) {
                EXPECT_EQ(job.count, c.mode);
            }
        });
        EXPECT_EQ(types, c.types) << c.mode;
    }
    EXPECT_EQ(wakes, 3);

    // The news titles: one job of type 21 without codes.
    CToolOfNewHistoryServer client;
    client.SetManagerWake([&] { ++wakes; });
    EXPECT_EQ(client.RequestNewsTitles(), 1);
    std::vector<int32_t> types;
    client.m_TaskList.ForEachJob([&](tagJobDesc& job) {
        types.push_back(job.datatype);
        EXPECT_FALSE(job.codes);
    });
    EXPECT_EQ(types, std::vector<int32_t>{DATATYPE_NEWS_TITLES});
    EXPECT_EQ(wakes, 4);
}

}  // namespace

namespace {

NEWS_TITLE TitleAt(int64_t epoch, int number) {
    NEWS_TITLE title{};
    const platform::LocalTime t = platform::ToLocal(epoch);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, 0);
    std::memcpy(title.time, stamp, sizeof title.time);
    std::snprintf(title.id, sizeof title.id, "N%08d", number);
    std::memcpy(title.title, "demo", 4);
    return title;
}

// The news-title job with the news flags as a fresh start leaves them.
class NewsTitleJob : public HistoryJobs {
protected:
    void SetUp() override {
        HistoryJobs::SetUp();
        g_bNewsLoaded = false;
        g_bStoreLoaded = false;
        m_client.SetNewsPoster([this](int wParam, intptr_t lParam) { m_news.emplace_back(wParam, lParam); });
    }
    std::vector<std::pair<int, intptr_t>> m_news;
};

TEST_F(NewsTitleJob, WithoutATitleFileTheLastSevenDaysArePagedIntoANewFile) {
    const int64_t now = LocalEpoch(2024, 1, 3, 10, 0);
    std::vector<NEWS_TITLE> titles;
    for (int i = 0; i < 250; ++i) titles.push_back(TitleAt(now - (250 - i) * 60, i));
    m_peer.SetNewsTitles(titles);
    EXPECT_EQ(m_client.DoNewsTitleJob(), 1);
    const auto requests = m_peer.Requests();
    ASSERT_EQ(requests.size(), 2u);  // a full page of 200, then the 50 before it
    EXPECT_EQ(requests[0].requestCode, kRequestNewsTitles);
    EXPECT_EQ(requests[0].startTime, std::string(TitleAt(now + 60 - 7 * 86400, 0).time, 17));
    EXPECT_EQ(requests[1].endTime, std::string(titles[50].time, 17));
    const auto file = platform::ReadWholeFile(platform::InstallPath("NEWS\\TITLE.DAT").string());
    ASSERT_TRUE(file.has_value());
    int16_t count = 0;
    std::memcpy(&count, file->data() + 8, 2);
    EXPECT_EQ(count, 250);
    EXPECT_EQ(m_news, (std::vector<std::pair<int, intptr_t>>{{2, -1}}));
    EXPECT_TRUE(g_bNewsLoaded);
}

// A page shorter than its head announces is refused: nothing of it is
// stored and the job fails instead of ending the paging as done.
TEST_F(NewsTitleJob, APageShorterThanItsHeadAnnouncesStoresNothing) {
    const int64_t now = LocalEpoch(2024, 1, 3, 10, 0);
    std::vector<NEWS_TITLE> titles;
    for (int i = 0; i < 250; ++i) titles.push_back(TitleAt(now - (250 - i) * 60, i));
    m_peer.SetNewsTitles(titles);
    struct Case {
        const char* name;
        CHistoryServerPeer::Fault fault;
        int64_t parameter;
    } cases[] = {
        {"announces 1000 bytes more", CHistoryServerPeer::Fault::WrongTotalLength,
         kNewsReplyHeadSize + kNewsTitlesPerPage * kNewsTitleRecordSize + 1000},
        {"cut in the middle", CHistoryServerPeer::Fault::CutReply, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_peer.SetFault(c.fault, c.parameter, 1);
        m_news.clear();
        EXPECT_EQ(m_client.DoNewsTitleJob(), 0);
        const auto file = platform::ReadWholeFile(platform::InstallPath("NEWS\\TITLE.DAT").string());
        int16_t count = 0;
        if (file && file->size() >= 10) std::memcpy(&count, file->data() + 8, 2);
        EXPECT_EQ(count, 0) << "no title of the refused page is stored";
        EXPECT_EQ(std::count(m_news.begin(), m_news.end(), std::pair<int, intptr_t>{2, -1}), 0);
    }
}

// A start whose title file is up to date: the first download adds nothing,
// yet the frame hears of it once, so that it builds its ticker from the
// stored titles and arms its news timer; later downloads of nothing post none.
TEST_F(NewsTitleJob, TheFirstDownloadOfASessionTellsTheFrameEvenWhenItFindsNothingNew) {
    const int64_t now = LocalEpoch(2024, 1, 3, 10, 0);
    std::vector<NEWS_TITLE> titles;
    for (int i = 0; i < 5; ++i) titles.push_back(TitleAt(now - (5 - i) * 60, i));
    m_peer.SetNewsTitles(titles);
    ASSERT_EQ(m_client.DoNewsTitleJob(), 1);
    ASSERT_EQ(m_news, (std::vector<std::pair<int, intptr_t>>{{2, -1}}));

    // The next start: the file holds every title the server has.
    g_bNewsLoaded = false;
    m_news.clear();
    EXPECT_EQ(m_client.DoNewsTitleJob(), 1);
    EXPECT_EQ(m_news, (std::vector<std::pair<int, intptr_t>>{{2, -1}}));
    m_news.clear();
    EXPECT_EQ(m_client.DoNewsTitleJob(), 1);
    EXPECT_TRUE(m_news.empty()) << "a timed download that adds nothing posts nothing";
}

// The first download of a session gets a reply that holds no titles: it
// fails, yet the frame hears of it once as of a download that found nothing
// new, so that it builds its ticker from the stored titles and arms its news
// timer; a later reply of no titles posts nothing.
TEST_F(NewsTitleJob, TheFirstDownloadOfASessionTellsTheFrameWhenItsReplyHoldsNoTitles) {
    const int64_t now = LocalEpoch(2024, 1, 3, 10, 0);
    m_peer.SetNewsTitles({TitleAt(now - 60, 0)});
    m_peer.SetFault(CHistoryServerPeer::Fault::NoTitleCount);
    EXPECT_EQ(m_client.DoNewsTitleJob(), 0);
    EXPECT_EQ(m_news, (std::vector<std::pair<int, intptr_t>>{{2, -1}}));
    EXPECT_TRUE(g_bNewsLoaded);
    m_news.clear();
    EXPECT_EQ(m_client.DoNewsTitleJob(), 0);
    EXPECT_TRUE(m_news.empty()) << "only the session's first download tells the frame";
    EXPECT_EQ(m_peer.RequestCount(), 2u);
}

TEST_F(NewsTitleJob, AHeadOnlyReplyFailsAndOnlyTheFirstFailureRefreshesTheTicker) {
    EXPECT_EQ(m_client.DoNewsTitleJob(), 0);
    EXPECT_EQ(m_client.DoNewsTitleJob(), 0);
    EXPECT_EQ(m_peer.RequestCount(), 2u);
    EXPECT_EQ(m_news, (std::vector<std::pair<int, intptr_t>>{{3, 0}}));
}

}  // namespace
