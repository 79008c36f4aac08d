#pragma once
// A modal property sheet: a tab control with one page a tab, and the sheet's
// own "确定" (IDOK) and "取消" (IDCANCEL) buttons at the bottom right. A page
// is a dialog template's controls on a child window of the sheet; its
// template's caption is its tab's text. OK asks every page to take its
// values first; a page that refuses keeps the sheet open on its tab.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/Window.h"

class QTabWidget;
class QObject;

namespace platform::ui {

class DeviceContext;
class PropertySheet;

// Draws the tabs of a sheet's owner-drawn tab strip, one tab at a time: the
// tab's index, ODS_SELECTED for the current one, its rectangle in `dc`.
class TabItemPainter {
public:
    virtual void DrawTabItem(DeviceContext& dc, const DrawItemInfo& item) = 0;

protected:
    ~TabItemPainter() = default;
};

class PropertyPage : public Window {
public:
    explicit PropertyPage(DialogTemplate pageTemplate);
    ~PropertyPage() override;

    const DialogTemplate& Template() const { return template_; }
    // Before the page is made, as Dialog::BindControl.
    void BindControl(uint32_t id, Window& control);
    Window* Item(uint32_t id) const { return FindChild(id); }
    void SetItemText(uint32_t id, std::string_view gbk);
    std::string ItemText(uint32_t id) const;
    // The sheet's OK: takes the values from the controls; false keeps the
    // sheet open.
    virtual bool OnKillActive();

protected:
    // After the controls exist.
    virtual void OnInitDialog();
    // IDOK and IDCANCEL of the page's controls are the sheet's.
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;

private:
    friend class PropertySheet;
    bool CreatePage(Window& sheet);
    Size PageSize() const { return layout_.ClientSize(); }

    DialogTemplate template_;
    DialogLayout layout_;
    std::map<uint32_t, Window*> bound_;  // Not owned.
    std::vector<std::unique_ptr<Window>> items_;
};

class PropertySheet : public Dialog {
public:
    explicit PropertySheet(std::string_view caption, Window* owner = nullptr);

    // Before the sheet is shown; the caller keeps the page alive.
    void AddPage(PropertyPage& page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* GetPage(int index) const;
    // -1 while the sheet is not shown.
    int GetActiveIndex() const;
    void SetActivePage(int index);
    std::string GetTabText(int index) const;
    // The sheet's own controls first, then its pages'.
    Window* Item(uint32_t id) const override;
    // Once shown: the pages fill `area` (client coordinates) without their
    // tab strip or frame, for sheets that draw their own face.
    void ShowPagesOnly(const Rect& area);
    // Once shown: the tab strip is drawn by `painter` (not owned; it must
    // outlive the sheet's window) instead of the style; false before.
    bool SetTabPainter(TabItemPainter* painter);
    TabItemPainter* TabPainter() const { return tabPainter_; }
    bool IsTabStripShown() const;
    // What the tab strip draws, shown or hidden; empty while the sheet is not shown.
    Bitmap RenderTabStrip() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;

private:
    void LayOut();

    std::vector<PropertyPage*> pages_;  // Not owned.
    QTabWidget* tabs_ = nullptr;        // Owned by the sheet's widget.
    QObject* tabFilter_ = nullptr;      // Owned by the tab strip.
    TabItemPainter* tabPainter_ = nullptr;
};

}  // namespace platform::ui
