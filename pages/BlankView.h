#pragma once
// The view of a pane that shows nothing yet (a blank pane): a hint, a
// frame that marks the active pane, and a click that makes its pane the
// page's active one.
#include <functional>
#include <string>
#include <vector>

#include "chart/PaneView.h"
#include "platform/ui/CommandSpans.h"
#include "platform/ui/Window.h"

class CTree;

class CBlankView : public platform::ui::Window, public PaneView {
public:
    platform::ui::Window& PaneWindow() override { return *this; }
    bool HearsQuote(int32_t kind) const override;
    bool TakesListCodes() const override { return true; }
    bool PlacesNewSplitBar() const override { return true; }
    FontTaking TakePageFonts() override { return FontTaking::Repaint; }
    ColourTaking TakePageColours() override { return {.taken = true}; }
    // Keeps the pane's node and the page's root; both outlive the view.
    bool BindPane(const PaneBinding& pane) override;
    CTree* Node() const { return m_pNode; }
    // The view's frame is drawn as the active pane's while this says so.
    void SetActiveTest(std::function<bool(const CBlankView&)> isActive) { m_IsActive = std::move(isActive); }
    // True while automatic page cycling runs: clicks and keys are ignored.
    void SetCyclingTest(std::function<bool()> isCycling) { m_IsCycling = std::move(isCycling); }

    void OnDraw(platform::ui::DeviceContext& dc);
    // The blank pane's Escape: the frame's menu bar comes back when hidden.
    void ToggleMenuBar();

protected:
    bool PreTranslateMessage(const platform::ui::Message& message) override;
    void OnPaint(platform::ui::DeviceContext& dc) override;
    void OnLButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnRButtonDown(uint32_t flags, platform::ui::Point point) override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    // 32849, 32865 and 32940: codes picked in the code-list dialog make the
    // pane a quote list of them.
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
public:
    // The ids OnCommand carries out on a blank pane.
    static platform::ui::CommandSpans HandledCommands();

protected:
    // WM_CHANGE_CODE: the pane becomes an empty quote list the code is handed on to.
    platform::ui::LResult OnMessage(uint32_t number, platform::ui::WParam wParam,
                                    platform::ui::LParam lParam) override;

    // The pane becomes the page's active one.
    void ActivatePane();
    // The frame that tells the active pane from the others.
    void DrawActiveFrame(platform::ui::DeviceContext& dc);

private:
    bool IsBlankPane() const;
    void OnShenshi();
    platform::ui::LResult OnAddTStock(platform::ui::WParam wParam, platform::ui::LParam lParam);
    // The node made a quote list of `codes` with the usual columns, its view
    // replaced; the pane's new view, or null. This view is gone afterwards.
    platform::ui::Window* BecomeQuoteList(std::vector<std::string> codes);

    CTree* m_pNode = nullptr;  // Not owned.
    CTree* m_pRoot = nullptr;  // Not owned.
    std::function<bool(const CBlankView&)> m_IsActive;
    std::function<bool()> m_IsCycling;
};

// The colour with red, green and blue each replaced by 255 minus it.
platform::ui::ColorRef InverseColor(platform::ui::ColorRef color);
