#pragma once
// A frame showing one page, A.TPT of the default folder: a day chart of 00700.
#include <vector>

#include "BarButtonClick.h"
#include "DialogButtonClick.h"
#include "FrameFixture.h"
#include "MenuBarPick.h"
#include "PageMenuPick.h"
#include "news/SetNewsType33.h"
#include "pages/ChildFrame.h"
#include "pages/PageMenus.h"
#include "pages/TalvoSplitter.h"
#include "pages/Tree.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalAnswer.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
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
    // For the ids no control sends.
    void Command(uint32_t id) { frame->SendMessage(platform::ui::WM_COMMAND, id, 0); }
    // A person's pick of the item that sends the command from the menu a
    // right click on the pane shows; false when it is missing or grey.
    bool PickInPane(CTree* pane, uint32_t id) {
        CChildFrame* page = frame->PageBook().ShownFrame();
        platform::ui::Window* view = page && pane ? page->ViewOf(pane) : nullptr;
        return view && PickPageMenuItemOf(*page, *view, id);
    }
    bool PickForActivePane(uint32_t id) { return PickInPane(SearchActive(frame->PageBook().ShownRoot()), id); }
    bool PickFromMenuBar(uint32_t id) { return PickMenuBarItemOf(*frame, id); }
    // The key with Ctrl held in the active pane's view.
    void PressInActivePane(uint32_t key) {
        platform::ui::Window* view = frame->PageBook().ShownFrame()->ActiveView();
        ASSERT_NE(view, nullptr);
        platform::ui::PressKeyWithControl(*view, key);
        platform::ui::ProcessPendingEvents();
    }
    void PressSystemBarButton(uint32_t id) { ::PressSystemBarButton(*frame, id); }
    // The bar of the split node, left following the pointer by the split,
    // placed where it is with Enter, as a person places it.
    void PlaceSplitBar(CTree& split) {
        CTalvoSplitter* bar = frame->PageBook().ShownFrame()->SplitterOf(&split);
        ASSERT_NE(bar, nullptr);
        platform::ui::TypeIntoWindow(*bar, "", platform::ui::VK_RETURN);
        ASSERT_FALSE(bar->IsTrackingBar());
    }
    // The pane clicked as a person clicks it, then "新增资讯" picked from the
    // menu its right click shows; the dialogs are answered as the test set.
    // False unless the pane became active and its menu offered the item.
    bool PickAddInformation(CTree& pane) {
        platform::ui::Window* view = frame->PageBook().ShownFrame()->ViewOf(&pane);
        if (!view) return false;
        const platform::ui::Point middle{view->ClientRect().Width() / 2, view->ClientRect().Height() / 2};
        platform::ui::SendPointer(*view, platform::ui::WM_LBUTTONDOWN, middle);
        platform::ui::SendPointer(*view, platform::ui::WM_LBUTTONUP, middle);
        platform::ui::ProcessPendingEvents();
        if (SearchActive(frame->PageBook().ShownRoot()) != &pane) return false;
        return PickFromPageMenu(*frame->PageBook().ShownFrame(), *view, {"新增资讯"});
    }
    // "新增资讯" on the pane with the model's templates of these rows added by
    // the dialog's "添加" button.
    void AddInformationPane(CTree& pane, std::vector<int> rows) {
        platform::ui::ScopedModalAnswer answer([rows](platform::ui::Window& window) -> int {
            auto* dialog = dynamic_cast<CSetNewsType33*>(&window);
            if (!dialog) return platform::ui::IDCANCEL;
            for (int row : rows) {
                dialog->m_wndAvailable.SetCurSel(row);
                ClickButton(*dialog, CSetNewsType33::IDC_ADD);
            }
            return platform::ui::IDOK;
        });
        ASSERT_TRUE(PickAddInformation(pane)) << "the pane's menu offers 新增资讯";
    }
};
