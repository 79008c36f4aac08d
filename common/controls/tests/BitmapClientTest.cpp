/*
 * Tests a client area that paints IMAGE\bkground.bmp over itself, with the file absent,
 * unreadable, whole or cut short. The file has to be in place before the client is constructed, as
 * the tests ask HasPicture right afterwards. PaintedAt then creates and paints the window and
 * reads a pixel of its back buffer, and further points come from that same buffer. The fixture
 * answers and records prompts, so that none waits for a user.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/controls/BitmapClient.h"
#include "common/controls/DlgWarn1.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// The client area on a top-level window, with the prompts it shows counted.
class BitmapClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        platform::CreateFolders("IMAGE");
        // Answers IDOK for every modal window it is given. The text is kept only for CDlgWarn1;
        // other windows are just counted.
        SetModalAnswerForTests([this](Window& window) {
            if (auto* box = dynamic_cast<CDlgWarn1*>(&window))
                prompts.push_back(box->m_strShown);
            else
                ++plainBoxes;
            return IDOK;
        });
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 300, 200), WS_OVERLAPPEDWINDOW));
    }
    void TearDown() override {
        // The handler captured this fixture, so it must be taken away before the fixture is
        // destroyed.
        SetModalAnswerForTests(nullptr);
        owner.Destroy();
    }
    // Creates the window, so call it once for each client. It uses EXPECT_TRUE because the ASSERT
    // macros cannot be used in a function that returns a value.
    ColorRef PaintedAt(CBitmapClient& client, int width, int height, Point point) {
        EXPECT_TRUE(client.Create(&owner, Rect::FromSize(0, 0, width, height), WS_CHILD | WS_VISIBLE));
        client.Invalidate(true);
        client.UpdateWindow();
        return client.BackBuffer().GetPixel(point.x, point.y);
    }

    platform::ScopedInstallFolder install;
    Window owner;
    std::vector<std::string> prompts;
    int plainBoxes = 0;
};

// A picture whose left half is red and right half blue.
void WriteHalves(int width, int height) {
    Bitmap picture(width, height, Rgb(255, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) picture.SetPixel(x, y, Rgb(0, 0, 255));
    ASSERT_TRUE(picture.SaveFile("IMAGE\\bkground.bmp"));
}

}  // namespace

TEST_F(BitmapClientTest, AMissingPictureLeavesThePlainColourWithoutAPrompt) {
    CBitmapClient client;
    EXPECT_FALSE(client.HasPicture());
    EXPECT_EQ(PaintedAt(client, 100, 80, {50, 40}), CBitmapClient::kWorkspaceColor);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(plainBoxes, 0);
}

TEST_F(BitmapClientTest, AFileThatIsNoBitmapIsReportedAndLeavesThePlainColour) {
    platform::WriteWholeFile("IMAGE\\bkground.bmp", "not a bitmap at all, just text");
    CBitmapClient client;
    EXPECT_FALSE(client.HasPicture());
    // One bad file brings up two windows: a plain box and a CDlgWarn1 that names the path.
    EXPECT_EQ(plainBoxes, 1);
    EXPECT_EQ(prompts, std::vector<std::string>{"Error reading BMP file: IMAGE\\bkground.bmp"});
    EXPECT_EQ(PaintedAt(client, 100, 80, {50, 40}), CBitmapClient::kWorkspaceColor);
}

TEST_F(BitmapClientTest, ThePictureIsStretchedOverTheWholeArea) {
    WriteHalves(20, 10);
    CBitmapClient client;
    ASSERT_TRUE(client.HasPicture());
    // 20 x 10 stretched to 200 x 100: the halves keep their sides.
    EXPECT_EQ(PaintedAt(client, 200, 100, {10, 90}), Rgb(255, 0, 0));
    EXPECT_EQ(client.BackBuffer().GetPixel(190, 5), Rgb(0, 0, 255));
}

TEST_F(BitmapClientTest, APictureWhoseLastRowsAreCutShowsTheRowsItHolds) {
    WriteHalves(20, 10);
    // The rows are stored bottom-up: cutting the file's last 5 rows of 60 bytes
    // and a half takes the picture's top half.
    std::string file = platform::ReadWholeFile("IMAGE\\bkground.bmp").value();
    // Takes 330 bytes off the end. With rows 9 to 0 stored in that order, rows 4 to 0 go
    // completely and row 5 loses its second 30 bytes.
    file.resize(file.size() - 5 * 60 - 30);
    ASSERT_TRUE(platform::WriteWholeFile("IMAGE\\bkground.bmp", file));
    CBitmapClient client;
    ASSERT_TRUE(client.HasPicture());
    EXPECT_TRUE(prompts.empty());
    // The area is ten times the picture's size, so y 90 shows row 9, which is stored first and
    // survives the cut; y 5 shows row 0, which is gone.
    EXPECT_EQ(PaintedAt(client, 200, 100, {10, 90}), Rgb(255, 0, 0));
    EXPECT_EQ(client.BackBuffer().GetPixel(190, 90), Rgb(0, 0, 255));
    EXPECT_EQ(client.BackBuffer().GetPixel(190, 5), Rgb(0, 0, 0)) << "the missing rows are zero bytes";
    EXPECT_EQ(client.BackBuffer().GetPixel(10, 45), Rgb(0, 0, 0)) << "the row cut in the middle too";
}
