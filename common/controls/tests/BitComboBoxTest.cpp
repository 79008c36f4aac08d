// The skinned combo box's face: its three pictures from IMAGE\newcom, the
// text field in the focus colours, and what a missing picture leaves out.
#include <gtest/gtest.h>

#include <string>

#include "common/controls/BitComboBox.h"
#include "platform/Files.h"
#include "platform/TestSupport.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

using namespace platform::ui;

namespace {

// Each picture is one flat colour of its own, so a single pixel tells which picture was drawn
// there.
constexpr ColorRef kLeft = Rgb(200, 0, 0);
constexpr ColorRef kCenter = Rgb(0, 200, 0);
constexpr ColorRef kRight = Rgb(0, 0, 200);

// Looks for one exact match, with the right and bottom edges excluded. Text is checked this way
// because the place of its strokes depends on the font.
bool Shows(const Bitmap& image, const Rect& rect, ColorRef color) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (image.GetPixel(x, y) == color) return true;
    return false;
}

}  // namespace

// A single box lives through all the cases while the picture files change on disk, so the test
// passes only if a repaint takes notice of the files as they are now.
TEST(BitComboBox, TheFaceIsItsPicturesWithTheTextFieldInTheFocusColours) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    platform::CreateFolders("IMAGE\\newcom");
    Window owner;
    ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 200, 100), WS_OVERLAPPEDWINDOW));
    owner.Show(ShowCommand::Show);
    owner.SetForegroundWindow();
    CBitComboBox box;
    ASSERT_TRUE(box.Create(&owner, Rect::FromSize(0, 0, 120, 22), WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 4));
    box.AddString("黄金");
    box.SetCurSel(0);

    struct Case {
        const char* name;
        bool left, center, right;
        bool focused;
        bool face, text;
    };
    // Together the cases fix the order in which the face gives up: a missing left end stops
    // everything, a missing right end leaves the left one, and a missing middle leaves both ends
    // but no field or text.
    const Case cases[] = {
        {"all three, unfocused", true, true, true, false, true, true},
        {"no left end: nothing of the face", false, true, true, false, false, false},
        {"no right end: the left end only", true, true, false, false, false, false},
        {"no middle: both ends, no text", true, false, true, false, false, false},
        // Last: a display without keyboard focus skips only this case.
        {"all three, focused", true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto put = [](bool present, const char* path, int width, ColorRef color) {
            // The file of the previous case has to go first, or a case without this picture would
            // still find it.
            std::filesystem::remove(platform::ResolvePath(path));
            if (present) {
                // A failed assertion in a lambda leaves only the lambda; the failure is recorded,
                // but the case goes on.
                ASSERT_TRUE(Bitmap(width, 22, color).SaveFile(path));
            }
        };
        // In the 120-pixel box the ends take x 0 to 4 and 102 to 119, so the points sampled below,
        // x 1, 50 and 118, fall in the left end, the middle and the right end.
        put(c.left, CBitComboBox::kLeftPicture, 5, kLeft);
        put(c.center, CBitComboBox::kCenterPicture, 2, kCenter);
        put(c.right, CBitComboBox::kRightPicture, 18, kRight);
        if (c.focused) {
            // The comma expression asks for the focus again at each check, since it may not be
            // granted at the first request.
            ProcessEventsUntil([&] { return box.SetFocus(), box.HasFocus(); }, 1000);
        } else {
            // Giving the focus to the owner makes sure the box is without it in the unfocused
            // cases.
            owner.SetFocus();
        }
        box.Invalidate(true);
        const Bitmap face = RenderClientArea(box);
        const bool focused = box.HasFocus();
        if (c.focused && !focused) GTEST_SKIP() << "no keyboard focus on this display";
        EXPECT_EQ(face.GetPixel(1, 1) == kLeft, c.left) << "the left end at the top left";
        EXPECT_EQ(face.GetPixel(118, 1) == kRight, c.left && c.right) << "the right end at the right edge";
        EXPECT_EQ(face.GetPixel(50, 1) == kCenter, c.face) << "the middle stretched between";
        const ColorRef field = c.focused ? CBitComboBox::kFocusBack : CBitComboBox::kNormalBack;
        // Sampled at half height and right of the area searched for text, so that the field's
        // ground is met and not a letter.
        EXPECT_EQ(face.GetPixel(90, 11) == field, c.face) << "the text field";
        const ColorRef ink = c.focused ? CBitComboBox::kFocusText : CBitComboBox::kNormalText;
        EXPECT_EQ(Shows(face, Rect{5, 4, 60, 18}, ink), c.text) << "the selected text";
    }
    owner.Destroy();
}

// Each case builds its own owner and box, because DropListKnown has to start out false and turns
// true with the first opening.
TEST(BitComboBox, TheDropListIsPaintedWhiteInItsFourFramePicturesOnceItHasOpened) {
    EnsureTestApplication();
    platform::ScopedInstallFolder install;
    platform::CreateFolders("IMAGE\\newcom");
    // Only the left end of the face is needed: its width of 5 is what the last check measures the
    // texts' start against.
    ASSERT_TRUE(Bitmap(5, 22, kLeft).SaveFile(CBitComboBox::kLeftPicture));
    constexpr ColorRef kTop = Rgb(200, 200, 0);
    constexpr ColorRef kBottom = Rgb(0, 200, 200);
    struct Case {
        const char* name;
        uint32_t style;
        bool frame;  // the four edge pictures are there
    };
    const Case cases[] = {
        {"a plain list, framed", CBS_DROPDOWNLIST, true},
        {"a plain list without its edge pictures", CBS_DROPDOWNLIST, false},
        {"an owner-drawn list, framed", CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const struct {
            const char* path;
            ColorRef color;
        } edges[] = {{CBitComboBox::kListLeftPicture, kLeft},
                     {CBitComboBox::kListRightPicture, kRight},
                     {CBitComboBox::kListTopPicture, kTop},
                     {CBitComboBox::kListBottomPicture, kBottom}};
        for (const auto& edge : edges) {
            // Removed in the unframed case too, where the pictures left by the case before would
            // otherwise still give a frame.
            std::filesystem::remove(platform::ResolvePath(edge.path));
            if (c.frame) {
                ASSERT_TRUE(Bitmap(2, 2, edge.color).SaveFile(edge.path));
            }
        }
        Window owner;
        ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(0, 0, 200, 160), WS_OVERLAPPEDWINDOW));
        owner.Show(ShowCommand::Show);
        CBitComboBox box;
        ASSERT_TRUE(box.Create(&owner, Rect::FromSize(0, 0, 120, 22), WS_CHILD | WS_VISIBLE | c.style, 4));
        for (const char* name : {"黄金", "白银", "原油"}) box.AddString(name);
        // The current item is the one that the owner-drawn case must show in the focus colours.
        box.SetCurSel(1);
        EXPECT_FALSE(box.DropListKnown()) << "never opened";

        box.ShowDropDown(true);
        // Opening may take several events, so the test waits for it. After that the list is closed
        // again and the pending events are handled before it is rendered.
        ASSERT_TRUE(ProcessEventsUntil([&] { return box.DropListKnown(); }, 2000)) << "the list opened";
        box.ShowDropDown(false);
        ProcessPendingEvents();
        const Bitmap list = RenderDropList(box);
        const int w = list.Width(), h = list.Height();
        // The areas searched below leave out 3 pixels at the top and bottom, and the middle row
        // must be clear of both edges.
        ASSERT_GT(h, 12);
        const ColorRef ground = CBitComboBox::kNormalBack;
        // The edge pictures are only 2 x 2, so finding their colours halfway along a side shows
        // that they fill its length.
        EXPECT_EQ(list.GetPixel(0, h / 2), c.frame ? kLeft : ground) << "the left edge";
        EXPECT_EQ(list.GetPixel(w - 1, h / 2), c.frame ? kRight : ground) << "the right edge";
        EXPECT_EQ(list.GetPixel(w / 2, 0), c.frame ? kTop : ground) << "the top edge";
        EXPECT_EQ(Shows(list, Rect{0, 3, w - 3, h - 3}, CBitComboBox::kNormalText), true) << "the items' texts";
        const bool ownerDrawn = (c.style & CBS_OWNERDRAWVARIABLE) != 0;
        // Two columns on either side are left out, so the frame plays no part in the search for
        // the focus colour.
        EXPECT_EQ(Shows(list, Rect{2, 0, w - 2, h}, CBitComboBox::kFocusBack), ownerDrawn)
            << "the current item in the focus colours, owner-drawn only";
        if (!ownerDrawn) {
            EXPECT_EQ(list.GetPixel(w / 2, h - 1), c.frame ? kBottom : ground) << "the bottom edge";
            // Columns 0 to 4 must hold no pixel in the text colour.
            EXPECT_FALSE(Shows(list, Rect{0, 0, 5, h}, CBitComboBox::kNormalText))
                << "the texts start under the face's text, past its left end";
        }
        owner.Destroy();
    }
}
