// Printing jobs as a person would start them: the set-up's orientation
// reaches the next print and preview, a cancelled dialog prints nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/ui/Printing.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// Runs each job against a folder of its own and notes what the document's callbacks are given, so
// the tests can check both the files and the calls.
class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        // The chosen orientation outlives a print job, so it is reset here and again in TearDown
        // to keep one test from turning the paper of the next.
        ResetPrintSetupForTests();
        folder = std::filesystem::temp_directory_path() /
                 ("deva-print-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that broke off would spoil the checks for an empty folder and for
        // written files.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The answers the tests set hold references to their local variables, which are gone by
        // now, so the callback must not stay for a later test.
        SetPrintAnswerForTests(nullptr);
        ResetPrintSetupForTests();
        std::filesystem::remove_all(folder);
    }
    // A two-page document that notes the printable area it was given.
    PrintDocument Document() {
        PrintDocument document;
        document.title = "两页";
        // Called once for each job, before its pages. The 2 it returns is the number of pages, and
        // the page callback is then given 1 and 2.
        document.begin = [this](Size printable, int dotsPerInch) {
            areas.push_back(printable);
            resolutions.push_back(dotsPerInch);
            return 2;
        };
        document.page = [this](Bitmap& picture, int page) {
            pages.push_back(page);
            picture.SetPixel(0, 0, Rgb(0, 0, 0));
        };
        document.end = [this] { ++ends; };
        return document;
    }
    std::string Pdf(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    // One entry for each job begun, in step with the resolutions; a test that runs several jobs
    // clears it between them.
    std::vector<Size> areas;
    std::vector<int> resolutions;
    std::vector<int> pages;
    int ends = 0;
    Window owner;
};

}  // namespace

TEST_F(Printing, TheSetUpsOrientationReachesTheNextPrintsAndPreviews) {
    struct Case {
        const char* name;
        PrintDialogKind job;
        std::optional<bool> setUpLandscape;  // nullopt: the set-up is cancelled
        bool landscapeExpected;
    };
    // The order of the rows matters, because the set-up carries over from one to the next. The
    // second row turns the paper, the two after it cancel and so must still find it turned, and
    // the last turns it back.
    const Case cases[] = {
        {"nothing set up: upright paper", PrintDialogKind::Print, std::nullopt, false},
        {"set up across", PrintDialogKind::Print, true, true},
        {"a cancelled set-up keeps what was chosen", PrintDialogKind::Print, std::nullopt, true},
        {"the preview follows too", PrintDialogKind::Preview, std::nullopt, true},
        {"set up upright again", PrintDialogKind::Preview, false, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes a file of its own, job1.pdf, job2.pdf and so on, so the size check
        // cannot be met by an earlier row's output.
        const std::string file = Pdf(("job" + std::to_string(++number) + ".pdf").c_str());
        std::vector<PrintDialogKind> asked;
        // One callback answers both dialogs. For a job the file counts, and its false does not
        // turn the paper back: the second row still expects a wide area. For the set-up there is
        // no file and the flag is the orientation.
        SetPrintAnswerForTests([&](const PrintRequest& request) -> std::optional<PrintChoice> {
            asked.push_back(request.kind);
            if (request.kind != PrintDialogKind::Setup) return PrintChoice{file, false};
            if (!c.setUpLandscape) return std::nullopt;
            return PrintChoice{{}, *c.setUpLandscape};
        });
        EXPECT_EQ(PrintSetup(owner), c.setUpLandscape.has_value());
        // Emptied after the set-up and before the job, so the single entry checked below is the
        // area this job was given.
        areas.clear();
        if (c.job == PrintDialogKind::Print)
            EXPECT_TRUE(PrintWithDialog(owner, Document()));
        else
            PrintPreview(owner, Document());
        // The set-up is asked first and then the job, each once, even when the set-up was
        // cancelled.
        EXPECT_EQ(asked, (std::vector<PrintDialogKind>{PrintDialogKind::Setup, c.job}));
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas[0].width > areas[0].height, c.landscapeExpected)
            << areas[0].width << " x " << areas[0].height;
        // This form of file_size throws when the file does not exist, so a job that wrote nothing
        // fails here too, the preview included.
        EXPECT_GT(std::filesystem::file_size(file), 0u) << "the pages went to the file the answer chose";
    }
}

TEST_F(Printing, AJobIsToldItsPrintersResolutionWithAnAreaOfThatManyDots) {
    const int dots[] = {72, 150, 300};
    for (int dpi : dots) {
        SCOPED_TRACE(dpi);
        areas.clear();
        resolutions.clear();
        ASSERT_TRUE(PrintToPdf(Pdf(("at" + std::to_string(dpi) + ".pdf").c_str()), Document(), dpi));
        // Checked with ASSERT because the next lines read the first area; the begin callback adds
        // to both lists together, so one resolution means there is one area.
        ASSERT_EQ(resolutions, (std::vector<int>{dpi}));
        // Paper a few inches wide: the area grows with the dots an inch.
        EXPECT_GT(areas[0].width, dpi * 5);
        // The width must lie between 5 and 9 inches of dots: 360 to 648 at 72, and 1500 to 2700 at
        // 300.
        EXPECT_LT(areas[0].width, dpi * 9);
    }
}

TEST_F(Printing, ACancelledPrintDialogPaintsNoPageAndWritesNoFile) {
    // An empty answer stands for a cancelled dialog.
    SetPrintAnswerForTests([](const PrintRequest&) { return std::optional<PrintChoice>(); });
    EXPECT_FALSE(PrintWithDialog(owner, Document()));
    // No area noted means that the document was not even begun.
    EXPECT_TRUE(areas.empty());
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    const std::string file = Pdf("chosen.pdf");
    SetPrintAnswerForTests([&](const PrintRequest& request) {
        // The title the dialog is given is the document's own.
        EXPECT_EQ(request.title, "两页");
        return std::optional<PrintChoice>(PrintChoice{file, false});
    });
    EXPECT_TRUE(PrintWithDialog(owner, Document()));
    // The lists were not cleared after the cancelled job, so these exact values also show that it
    // added nothing.
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    EXPECT_EQ(ends, 1) << "the job is ended once";
    EXPECT_TRUE(std::filesystem::exists(file));
}
