// The alert list's file at start: whole records load, a file that did not
// load whole is kept beside and the person told, and a list that failed to
// load never replaces a file it could not keep.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alerts/DlgWarnlist.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "testing/ConverterWorld.h"

using namespace platform::ui;

namespace {

QX_STJUD Monitored(const char* code, double up) {
    QX_STJUD alert = NewAlertRecord();
    CopyAlertText(alert.code, code);
    alert.priceState = kAlertMonitoring;
    alert.upOn = 1;
    alert.upPrice = up;
    return alert;
}

// The bytes are the records as they lie in memory, one after another with no header, which is the
// layout the tests expect of the file.
std::string RecordBytes(const std::vector<QX_STJUD>& alerts) {
    return std::string(reinterpret_cast<const char*>(alerts.data()), alerts.size() * sizeof(QX_STJUD));
}

class AlertFileLoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void TearDown() override {
        // The write limit is set through a free function, not on the fixture, so it would outlast
        // the test that set it.
        platform::SetWriteLimitForTests(nullptr);
        list.Destroy();
    }
    // Loads the list from the file as it stands, the notices it posts shown.
    void Load() {
        // LoadFile only posts its notices; without running the pending events `told` would still
        // be empty when a test looks at it.
        list.LoadFile();
        ProcessPendingEvents();
    }

    // Both codes must be known here, as loading drops alerts whose code is unknown.
    CConverterWorld world{{"cu2501", "cu2502"}};
    std::vector<std::string> told;
    // Each modal window is answered with OK at once, so no test waits for a person; only the text
    // of a CDlgWarn1 is recorded.
    ScopedModalAnswer answer{[this](Window& window) {
        if (auto* box = dynamic_cast<CDlgWarn1*>(&window)) told.push_back(box->m_strMessage);
        return IDOK;
    }};
    CDlgWarnlist list;
    const std::string two = RecordBytes({Monitored("cu2501", 10), Monitored("cu2502", 20)});
};

TEST_F(AlertFileLoadTest, AFileShortOfAWholeRecordLoadsItsWholeRecordsAndIsKeptBesideBeforeTheSave) {
    // With records of 531 bytes, `two` is 1062 bytes: 1061 hold one whole record, 1063 hold two
    // and a byte left over, and 100 hold none.
    const struct {
        const char* name;
        std::string bytes;
        size_t loaded;
        bool kept;
    } cases[] = {
        {"whole", two, 2, false},
        {"one byte short", two.substr(0, two.size() - 1), 1, true},
        {"a byte over", two + "x", 2, true},
        {"shorter than a record", two.substr(0, 100), 0, true},
    };
    for (const auto& c : cases) {
        told.clear();
        list.m_Alerts.clear();
        // The cases share one folder, so a copy kept by the case before would be taken for this
        // one's.
        platform::RemoveFile("tradeset.dat.bad");
        ASSERT_TRUE(platform::WriteWholeFile("tradeset.dat", c.bytes)) << c.name;
        Load();
        EXPECT_EQ(list.m_Alerts.size(), c.loaded) << c.name;
        const std::optional<std::string> kept = platform::ReadWholeFile("tradeset.dat.bad");
        EXPECT_EQ(kept.has_value(), c.kept) << c.name;
        if (kept) {
            EXPECT_EQ(*kept, c.bytes) << c.name << ": the file is kept byte for byte";
        }
        ASSERT_EQ(told.size(), c.kept ? 1u : 0u) << c.name;
        if (c.kept) {
            EXPECT_NE(told[0].find("tradeset.dat"), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("tradeset.dat.bad"), std::string::npos) << told[0];
        }
        // Saving writes only what was loaded: after the 1061-byte case the file is 531 bytes long,
        // and the cut record survives only in the kept copy.
        ASSERT_TRUE(list.SaveFile()) << c.name;
        EXPECT_EQ(platform::FileSize("tradeset.dat"), static_cast<int64_t>(c.loaded * sizeof(QX_STJUD))) << c.name;
    }
}

TEST_F(AlertFileLoadTest, ADamagedFileThatCannotBeKeptBesideIsNeverReplaced) {
    const std::string damaged = two.substr(0, two.size() - 1);
    ASSERT_TRUE(platform::WriteWholeFile("tradeset.dat", damaged));
    // The disk takes nothing for the kept copy.
    platform::SetWriteLimitForTests([](const std::string& path, size_t, size_t length) -> size_t {
        // Only the kept copy gets no bytes. Writes to tradeset.dat itself would succeed, so a
        // failing SaveFile below is the list's own refusal and not a full disk.
        return path.find("tradeset.dat.bad") != std::string::npos ? 0 : length;
    });
    Load();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("不会覆盖"), std::string::npos) << told[0];
    EXPECT_FALSE(platform::FileExists("tradeset.dat.bad"));
    EXPECT_FALSE(list.SaveFile());
    // An empty list has no records to write, yet saving it would still wipe the damaged file.
    list.m_Alerts.clear();
    EXPECT_FALSE(list.SaveFile()) << "not even an emptied list";
    EXPECT_EQ(platform::ReadWholeFile("tradeset.dat"), damaged);
}

TEST_F(AlertFileLoadTest, AFileThatCannotBeReadIsMovedBesideAndAMissingOneIsNoNews) {
    Load();
    EXPECT_TRUE(told.empty()) << "no file yet: nothing to tell";
    EXPECT_TRUE(list.SaveFile());
    ASSERT_TRUE(platform::RemoveFile("tradeset.dat"));
    // A folder bearing the file's name cannot be read as a file. The save above created the file,
    // so it has to go first to free the name.
    ASSERT_TRUE(platform::CreateFolders("tradeset.dat"));
    Load();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("无法读取"), std::string::npos) << told[0];
    // Moving the folder aside frees the name again, which is why the save that follows can
    // succeed.
    EXPECT_TRUE(platform::FolderExists("tradeset.dat.bad"));
    EXPECT_TRUE(list.SaveFile());
}

}  // namespace
