/*
 * Checks how the alert list judges a quote, what a firing tells the user and what it changes in
 * the stored alerts, and then the texts, the file and the limit on the number of alerts. The
 * fixture turns popups and sounds into entries of one `events` vector, so their order can be
 * compared. Its tests call OnJudge through Judge with a quote made by hand. The list tests further
 * down instead go through the file, SetAlert and OnDataChanged, with a CConverterWorld supplying
 * the known codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alerts/DlgWarnlist.h"
#include "alerts/ShowHint.h"
#include "feed/ConverterServices.h"
#include "market/Records.h"
#include "platform/Files.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/TestSupport.h"
#include "testing/ConverterWorld.h"

using namespace platform::ui;

namespace {

// The alert list with its popups answered and its sounds heard: `events`
// says what the user was told, in order.
class AlertJudgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override {
        list.m_strSoundFile = "SOUND\\alert.wav";
    }
    QX_STJUD Alert(const char* code, const char* name = "商品") {
        // Neither price direction is switched on here; a test that wants the price judged has to
        // set upOn or downOn itself.
        QX_STJUD alert = NewAlertRecord();
        CopyAlertText(alert.code, code);
        CopyAlertText(alert.name, name);
        alert.priceState = kAlertMonitoring;
        return alert;
    }
    // Prices are whole numbers scaled by `decimals`: 1050 with 2 decimals is 10.50, the figure the
    // thresholds are compared with.
    static tagQUOTE_SNAPSHOT Quote(int32_t last, int32_t previousClose = 1000, int64_t volume = 0) {
        tagQUOTE_SNAPSHOT snapshot{};
        snapshot.latestPrice = last;
        snapshot.previousClose = previousClose;
        snapshot.volume = volume;
        snapshot.decimals = 2;
        return snapshot;
    }
    int Judge(const tagQUOTE_SNAPSHOT& snapshot) {
        // OnJudge gets a copy of the first alert, so a change the tests find in m_Alerts was made
        // to the stored record by the list and not through this argument.
        QX_STJUD working = list.m_Alerts.front();
        return list.OnJudge(snapshot, working, 2);
    }

    CDlgWarnlist list;
    std::vector<std::string> events;
    // Read at the moment a popup opens, so a test can change it between two judgements.
    int answer = IDOK;
    ScopedModalAnswer popups{[this](Window& window) {
        auto* hint = dynamic_cast<CShowHint*>(&window);
        // A window of another kind is recorded too, so an unexpected dialog upsets the event
        // counts instead of passing unseen.
        events.push_back(hint ? "popup:" + hint->m_strMessage : "other");
        return answer;
    }};
    ScopedSoundRecorder sounds{[this](const std::string& path) { events.push_back("sound:" + path); }};
};

struct JudgeCase {
    const char* what;
    double up, down, fall, rise;
    int32_t volUp;
    // In the table 1 is the monitored price state and 2 the stopped one. The range and volume
    // cases use 2, so that the price group cannot fire in their place.
    int32_t state;
    int32_t last, previousClose;
    int64_t volume;
    int answer;
    // 1 when a condition fired, -1 when none did; a firing popup also leaves exactly one event.
    int fired;
    // After: the alert is kept, and its price state, range and volume switches.
    bool kept;
    // Not looked at when the alert is gone.
    int32_t priceState;
};

TEST_F(AlertJudgeTest, EachConditionFiresOrNotAsItsThresholdSays) {
    // Equality fires: 10.5 against 10.50, or a rise of 5.0 from 1000 to 1050. A threshold of 0
    // counts as unset, and a last price or previous close of 0 as no data. The large volume is
    // 2^32 + 50; cut to 32 bits it would be 50, under the threshold of 100, so that case fires
    // only if the comparison is made in 64 bits.
    const JudgeCase cases[] = {
        {"up already below the price", 10.0, 0, 0, 0, 0, 1, 1050, 1000, 0, IDOK, 1, true, kAlertOff},
        {"up equal to the price", 10.5, 0, 0, 0, 0, 1, 1050, 1000, 0, IDOK, 1, true, kAlertOff},
        {"up above the price", 11.0, 0, 0, 0, 0, 1, 1050, 1000, 0, IDOK, -1, true, kAlertMonitoring},
        {"up closed with the close button", 10.0, 0, 0, 0, 0, 1, 1050, 1000, 0, IDCANCEL, 1, false, 0},
        {"up of 0 never fires", 0, 0, 0, 0, 0, 1, 1050, 1000, 0, IDOK, -1, true, kAlertMonitoring},
        {"no last price", 10.0, 0, 0, 0, 0, 1, 0, 1000, 0, IDOK, -1, true, kAlertMonitoring},
        {"down above the price", 0, 11.0, 0, 0, 0, 1, 1050, 1000, 0, IDOK, 1, true, kAlertOff},
        {"down equal", 0, 10.5, 0, 0, 0, 1, 1050, 1000, 0, IDOK, 1, true, kAlertOff},
        {"stopped is not evaluated", 10.0, 0, 0, 0, 0, 2, 1050, 1000, 0, IDOK, -1, true, kAlertStopped},
        {"fall", 0, 0, 5.0, 0, 0, 2, 950, 1000, 0, IDOK, 1, true, kAlertStopped},
        {"fall with no previous close", 0, 0, 5.0, 0, 0, 2, 950, 0, 0, IDOK, -1, true, kAlertStopped},
        {"rise equal to its threshold", 0, 0, 0, 5.0, 0, 2, 1050, 1000, 0, IDOK, 1, true, kAlertStopped},
        {"volume beyond 32 bits", 0, 0, 0, 0, 100, 2, 1050, 1000, (int64_t{1} << 32) + 50, IDOK, 1, true,
         kAlertStopped},
        {"volume under its threshold", 0, 0, 0, 0, 100, 2, 1050, 1000, 99, IDOK, -1, true, kAlertStopped},
    };
    for (const JudgeCase& c : cases) {
        list.m_Alerts.clear();
        events.clear();
        answer = c.answer;
        QX_STJUD alert = Alert("cu2501");
        alert.upPrice = c.up;
        // A monitored case has the up direction on even when its threshold is 0. In the down cases
        // the firing must therefore come from the down price, past an up direction that is on but
        // has no threshold.
        alert.upOn = c.up > 0 || c.state == 1;
        alert.downPrice = c.down;
        alert.downOn = c.down > 0;
        if (c.up == 0 && c.down == 0) alert.upOn = 1;  // a direction on, its threshold 0
        alert.fallPct = c.fall;
        alert.risePct = c.rise;
        alert.rangeOn = c.fall > 0 || c.rise > 0;
        alert.volUp = c.volUp;
        alert.volOn = c.volUp > 0;
        alert.priceState = c.state;
        alert.priceMode = kNotifyPopup;
        alert.rangeMode = kNotifyPopup;
        alert.volMode = kNotifyPopup;
        list.m_Alerts.push_back(alert);
        EXPECT_EQ(Judge(Quote(c.last, c.previousClose, c.volume)), c.fired) << c.what;
        EXPECT_EQ(events.size(), c.fired == 1 ? 1u : 0u) << c.what;
        ASSERT_EQ(list.m_Alerts.size(), c.kept ? 1u : 0u) << c.what;
        // The close button's answer removed the alert, so there is no element 0 to inspect.
        if (!c.kept) continue;
        // A price firing turns the state off, while a range or volume firing leaves it stopped as
        // it was.
        EXPECT_EQ(list.m_Alerts[0].priceState, c.priceState) << c.what;
        // A range or volume firing switches its group off in the stored list.
        const bool rangeFired = c.fired == 1 && alert.rangeOn;
        const bool volumeFired = c.fired == 1 && alert.volOn;
        // A group that did not fire must keep its switch, as in the case with no previous close.
        EXPECT_EQ(list.m_Alerts[0].rangeOn, alert.rangeOn && !rangeFired) << c.what;
        EXPECT_EQ(list.m_Alerts[0].volOn, alert.volOn && !volumeFired) << c.what;
    }
}

TEST_F(AlertJudgeTest, AMonitoredAlertWithNeitherDirectionOnIsRemovedAtItsFirstEvaluation) {
    list.m_Alerts.push_back(Alert("cu2501"));
    // The result is the same -1 as for a condition that is not met; only the emptied list shows
    // the removal.
    EXPECT_EQ(Judge(Quote(1050)), -1);
    EXPECT_TRUE(list.m_Alerts.empty());
}

TEST_F(AlertJudgeTest, TwoInstrumentsOfOneNameAreSwitchedApart) {
    QX_STJUD first = Alert("cu2501");
    first.upOn = 1;
    first.upPrice = 10;
    first.priceMode = kNotifyPopup;
    // The copy shares name and threshold and differs only in its code, so switching off by name
    // would hit both records.
    QX_STJUD second = first;
    CopyAlertText(second.code, "cu2502");
    list.m_Alerts = {first, second};
    EXPECT_EQ(Judge(Quote(1050)), 1);
    EXPECT_EQ(list.m_Alerts[0].priceState, kAlertOff);
    EXPECT_EQ(list.m_Alerts[1].priceState, kAlertMonitoring);
}

TEST_F(AlertJudgeTest, PopupAndSoundComeInOrderAndTheSentenceNamesTheCondition) {
    QX_STJUD alert = Alert("cu2501", "沪铜");
    // With the price group stopped, only the volume group can fire.
    alert.priceState = kAlertStopped;
    alert.volOn = 1;
    alert.volUp = 100;
    alert.volMode = kNotifyBoth;
    list.m_Alerts.push_back(alert);
    EXPECT_EQ(Judge(Quote(1050, 1000, 150)), 1);
    ASSERT_EQ(events.size(), 2u);
    // rfind from position 0 tests the beginning only. The time follows it and changes with each
    // run, so the next check picks up the sentence after the time.
    EXPECT_EQ(events[0].rfind("popup:商品名称：沪铜\n成交量预警于", 0), 0u) << events[0];
    EXPECT_NE(events[0].find("达到预警设置条件！成交量≥100\n当前成交量:150.0000"), std::string::npos) << events[0];
    EXPECT_EQ(events[1], "sound:SOUND\\alert.wav");

    const struct {
        int mode;
        std::vector<std::string> heard;
    } modes[] = {{kNotifyPopup, {"popup"}}, {kNotifySound, {"sound"}}, {7, {}}};
    for (const auto& m : modes) {
        events.clear();
        EXPECT_EQ(list.ShowHint(m.mode, alert, kPriceGroup, 10.5, kUpCondition), 1);
        ASSERT_EQ(events.size(), m.heard.size()) << m.mode;
        for (size_t i = 0; i < m.heard.size(); ++i) EXPECT_EQ(events[i].rfind(m.heard[i], 0), 0u) << m.mode;
    }
    answer = IDCANCEL;
    // Only a popup closed with cancel gives 0; the sound that goes with it does not change that.
    EXPECT_EQ(list.ShowHint(kNotifyBoth, alert, kPriceGroup, 10.5, kUpCondition), 0);
}

TEST(AlertTextsTest, GroupAndConditionTextsOutsideTheTablesAreEmpty) {
    QX_STJUD alert = NewAlertRecord();
    alert.upPrice = 1.5;
    alert.volDown = 7;
    EXPECT_EQ(AlertConditionText(alert, kUpCondition), "价格≥1.5000");
    EXPECT_EQ(AlertConditionText(alert, kVolDownCondition), "成交量≤7");
    EXPECT_EQ(AlertConditionText(alert, 6), "");
    EXPECT_EQ(AlertGroupLongText(3), "");
    EXPECT_EQ(AlertGroupShortText(-1), "");
    EXPECT_DOUBLE_EQ(AlertChangePercent(1050, 1000), 5.0);
    // (1001 - 3000) / 3000 is -66.633... percent, and two decimals are kept.
    EXPECT_DOUBLE_EQ(AlertChangePercent(1001, 3000), -66.63);
}

TEST(AlertListTest, TheFileLoadsKnownMonitoredAlertsAndTheLimitRefusesOnlyNewOnes) {
    EnsureTestApplication();
    CConverterWorld world({"cu2501", "cu2502"});
    std::vector<QX_STJUD> stored;
    const struct {
        const char* code;
        int32_t state;
    } records[] = {{"cu2501", kAlertMonitoring}, {"zz9999", kAlertMonitoring}, {"cu2502", kAlertOff},
                   {"cu2502", kAlertStopped}};
    // Two of the four records survive loading: zz9999 is not among the world's codes and the first
    // cu2502 is switched off. The stopped cu2502 is kept, since its other groups may still be
    // active.
    for (const auto& r : records) {
        QX_STJUD alert = NewAlertRecord();
        CopyAlertText(alert.code, r.code);
        alert.priceState = r.state;
        // A price left from an earlier run; loading must reset it to 0.
        alert.lastPrice = 9;
        stored.push_back(alert);
    }
    ASSERT_TRUE(WriteAlertFile(AlertFilePath(), stored));
    CDlgWarnlist list;
    std::vector<std::string> watched;
    // Has to be set before LoadFile, which reports the code of each alert it keeps.
    list.m_addWatchedCode = [&](const std::string& code) { watched.push_back(code); };
    list.LoadFile();
    ASSERT_EQ(list.m_Alerts.size(), 2u);
    EXPECT_EQ(watched, (std::vector<std::string>{"cu2501", "cu2502"}));
    EXPECT_EQ(list.m_Alerts[0].lastPrice, 0);

    // Codes such as x0 are unknown to the world and are still accepted, so SetAlert does not
    // filter them as loading does.
    for (int i = 0; list.m_Alerts.size() < kMaxAlerts; ++i) {
        QX_STJUD extra = NewAlertRecord();
        CopyAlertText(extra.code, "x" + std::to_string(i));
        ASSERT_EQ(list.SetAlert(extra), 1);
    }
    QX_STJUD edited = list.m_Alerts[0];
    edited.upPrice = 12;
    // The code is already in the list, so the record is replaced in its place even though the list
    // is full.
    EXPECT_EQ(list.SetAlert(edited), 1);
    EXPECT_EQ(list.m_Alerts[0].upPrice, 12);
    QX_STJUD eleventh = NewAlertRecord();
    CopyAlertText(eleventh.code, "new1");
    // A new code in a full list gives 0 and leaves the list as it was.
    EXPECT_EQ(list.SetAlert(eleventh), 0);
    EXPECT_EQ(list.m_Alerts.size(), kMaxAlerts);
    QX_STJUD found;
    // The result is a found flag and not a position: cu2501 sits at index 0 and still gives 1.
    EXPECT_EQ(list.FindAlert("cu2501", found), 1);
    EXPECT_EQ(list.FindAlert("cu2509", found), -1);
    ASSERT_TRUE(list.SaveFile());
    // The file is records of 531 bytes and nothing else, so a change to the size of QX_STJUD makes
    // existing files unreadable as whole records.
    EXPECT_EQ(platform::FileSize(AlertFilePath()), static_cast<int64_t>(kMaxAlerts * 531));
}

TEST(AlertListTest, AQuoteUpdateEvaluatesTheFirstAlertOfItsCodeFromTheStore) {
    EnsureTestApplication();
    CConverterWorld world({"cu2501"});
    tagQUOTE_SNAPSHOT snapshot{};
    int index = -1;
    ASSERT_TRUE(ConverAccessSnapshot("cu2501", &snapshot, 1, &index));
    snapshot.latestPrice = 1050;
    snapshot.previousClose = 1000;
    snapshot.decimals = 2;
    // The store must hold the new price before OnDataChanged runs, because that call passes only a
    // code and the list fetches the quote itself.
    ASSERT_TRUE(ConverAccessSnapshot("cu2501", &snapshot, 0, &index));
    CDlgWarnlist list;
    QX_STJUD alert = NewAlertRecord();
    CopyAlertText(alert.code, "cu2501");
    alert.priceState = kAlertMonitoring;
    alert.upOn = 1;
    alert.upPrice = 10.4;
    // Sound only: this test installs no modal answer, so a popup would have nobody to close it.
    alert.priceMode = kNotifySound;
    list.m_Alerts.push_back(alert);
    std::vector<std::string> heard;
    ScopedSoundRecorder sounds([&](const std::string& path) { heard.push_back(path); });
    // A second argument of 0 evaluates nothing, and neither does a code without an alert. The
    // trailing blank in the third call is ignored when the code is matched, and 10.50 is over
    // 10.4, so that one fires.
    EXPECT_EQ(list.OnDataChanged("cu2501", 0), 0);
    EXPECT_EQ(list.OnDataChanged("cu2502", 1), 0);
    EXPECT_EQ(list.OnDataChanged("cu2501 ", 1), 1);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(list.m_Alerts[0].priceState, kAlertOff);
    // The firing switched the alert off, so the same quote does not sound twice.
    EXPECT_EQ(list.OnDataChanged("cu2501", 1), 0);
}

}  // namespace
