#pragma once
// A frame showing one page, A.TPT of the default folder: a day chart of 00700.
#include <vector>

#include "FrameFixture.h"
#include "news/SetNewsType33.h"
#include "pages/PageMenus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "market/Records.h"
#include "pages/DefaultPages.h"
#include "pages/PageTemplate.h"

class OnePageFrameTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        MakeFrame();
        platform::CreateFolders("TPT\\DEFAULT_TPT");
        auto page = ChartLeaf("00700", DATATYPE_DAY, 1000, 700);
        page->m_bActive = 1;
        AssignNodeKeys(*page);
        ASSERT_TRUE(WritePageTemplateFile("TPT\\DEFAULT_TPT\\A.TPT", *page, {}));
        platform::ProfileWriteString("setup.ini", "TPT_CLASS", "Class1", "A.TPT.D,");
        frame->PageBook().OpenPageTabs(0, {});
        ASSERT_NE(frame->PageBook().ShownRoot(), nullptr);
    }
    void Command(uint32_t id) { frame->SendMessage(platform::ui::WM_COMMAND, id, 0); }
    // "新增资讯" with the model's templates of these rows picked.
    void AddInformationPane(std::vector<int> rows) {
        platform::ui::SetModalAnswerForTests([rows](platform::ui::Window& window) -> int {
            auto& dialog = dynamic_cast<CSetNewsType33&>(window);
            for (int row : rows) {
                dialog.m_wndAvailable.SetCurSel(row);
                dialog.SendMessage(platform::ui::WM_COMMAND, platform::ui::MakeWParam(CSetNewsType33::IDC_ADD, 0), 0);
            }
            return platform::ui::IDOK;
        });
        Command(page_cmd::kAddInfoView);
        platform::ui::SetModalAnswerForTests(nullptr);
    }
};
