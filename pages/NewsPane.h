#pragma once
// What the document asks of a news view built above the pages: the live and
// history titles reach it through these calls.
class CNewsPane {
public:
    virtual ~CNewsPane() = default;
    // The live titles [from, to) of the recent-title ring join the list.
    virtual void BuildTitleList(int from, int to) = 0;
    // `n` titles were added to the history store; n < 0 rebuilds from all.
    virtual void AddTitle(int n) = 0;
    // Binds the view to its node again and rebuilds everything.
    virtual void ReloadTitles() = 0;
    // The view's page is the one on screen.
    virtual bool IsOnShownPage() const = 0;
    // The pane shows an article in place of its list.
    virtual bool IsArticleMode() const = 0;
    virtual void Redraw() = 0;
    // Takes the page's news title and text fonts again, at the pane's own
    // heights.
    virtual void UpdateFonts() = 0;
};
