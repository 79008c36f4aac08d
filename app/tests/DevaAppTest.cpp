#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FrameFixture.h"
#include "app/DevaApp.h"
#include "app/ExitDlg.h"
#include "platform/Clock.h"

using namespace platform::ui;

namespace {

// Each test has its own lock folder, so that tests never see each other's
// instance, and an install folder with the shipped files.
class DevaAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        previousRuntime = previous ? previous : "";
        setenv("XDG_RUNTIME_DIR", install.Path().c_str(), 1);
        for (const char* folder : {"CODE", "RES", "IMAGE"})
            std::filesystem::copy(ShippedInstallFolder() / folder, install.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        for (const char* file : {"strings.txt", "TextInfo.ini"})
            std::filesystem::copy_file(ShippedInstallFolder() / file, install.Path() / file);
        StopFlag = false;
        ClosingFlag = false;
        g_bBusyWindowClosed = false;
        GuestLoginFlag = false;
    }
    void TearDown() override {
        SetModalAnswerForTests(nullptr);
        SetMainWindow(nullptr);
        SetAllowedMarketsSource(nullptr);
        if (previousRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", previousRuntime.c_str(), 1);
        StopFlag = false;
        g_bBusyWindowClosed = false;
        ProcessPendingEvents();
    }

    platform::ScopedInstallFolder install;
    std::string previousRuntime;
};

}  // namespace

TEST_F(DevaAppTest, ASecondInstanceEndsBeforeAnyWindowIsMade) {
    auto first = std::make_unique<CDevaApp>();
    ASSERT_FALSE(first->IsAlreadyRunning());
    CDevaApp second;
    EXPECT_FALSE(second.InitInstance("deva"));
    EXPECT_EQ(second.BusyWindow(), nullptr);
    EXPECT_EQ(second.MainFrame(), nullptr);
    first.reset();
    CDevaApp third;
    EXPECT_FALSE(third.IsAlreadyRunning()) << "once the first has ended a new start succeeds";
}

TEST_F(DevaAppTest, RegistrationSwitchesEndTheStartBeforeTheLogin) {
    for (const char* line : {"deva /RegServer", "deva -unregserver"}) {
        SCOPED_TRACE(line);
        CDevaApp app;
        EXPECT_FALSE(app.InitInstance(line));
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_FALSE(GuestLoginFlag);
        app.ExitInstance();
    }
}

TEST_F(DevaAppTest, StartUpShowsTheFrameAndTheExitCommandEndsItInOrder) {
    CDevaApp app;
    ASSERT_TRUE(app.InitInstance("deva"));
    ASSERT_NE(app.MainFrame(), nullptr);
    EXPECT_TRUE(app.IsStartupComplete());
    EXPECT_TRUE(GuestLoginFlag);
    EXPECT_EQ(MainWindow(), app.MainFrame());
    EXPECT_EQ(app.WindowTitle().rfind("deva 行情分析系统", 0), 0u);
    EXPECT_TRUE(app.MainFrame()->AreFeedThreadsRunning());
    const std::string log = platform::ReadWholeFile("Log/" + [] {
                                const platform::LocalTime now = platform::NowLocal();
                                char name[32];
                                std::snprintf(name, sizeof name, "%04d-%02d-%02d.txt", now.year, now.month, now.day);
                                return std::string(name);
                            }()).value_or("");
    EXPECT_NE(log.find("pUIThread download codefile:"), std::string::npos);
    EXPECT_NE(log.find("InitInstance_LoadDefault:"), std::string::npos);

    int exitAsked = 0;
    SetModalAnswerForTests([&exitAsked](Window& window) {
        if (dynamic_cast<CExitDlg*>(&window)) ++exitAsked;
        return IDOK;
    });
    app.OnAppExit();
    EXPECT_EQ(exitAsked, 1);
    EXPECT_FALSE(app.MainFrame()->Exists());
    EXPECT_TRUE(StopFlag);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(platform::AppProfileGetString("deva", "display num", ""), "1");
    EXPECT_EQ(platform::AppProfileGetString("deva", "printcol", ""), "0");
    EXPECT_EQ(platform::AppProfileGetString("deva", "180", ""), "0");
}
