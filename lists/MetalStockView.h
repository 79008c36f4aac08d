#pragma once
// The metals and oil quote lists: the quote grid whose rows come from a code
// file of the install folder each time the page is built, where an entry can
// be a heading row instead of an instrument.
#include <string>

#include "lists/MyStockView.h"
#include "lists/QuoteListNode.h"

class CMetalStockView : public CMyStockView {
public:
    CViewOfCode* ShownCodes() override;
    static constexpr platform::ui::ColorRef kLabelBand = platform::ui::Rgb(153, 0, 0);

    // `kind` picks the code file: the metal list's or the oil list's.
    explicit CMetalStockView(QuoteListKind kind);

    // The grid's code list from <install folder>MetalCode.txt or OilCode.txt;
    // empty when the file is missing.
    void LoadMetalCodes();
    void LoadOilCodes();
    void LoadCodeList() override;
    // This grid's codes never become the user's own list.
    void SaveCustomCodes() override {}
    GridColors PaintColors() const override;
    const char* ClassName() const override { return "CMetalStockView"; }
    QuoteListKind Kind() const { return m_kind; }

protected:
    void LoadBoundRows() override;
    std::string EntryOfCode(const std::string& code) const override;
    void PaintRowWithoutStock(PaintContext& context, const tagSTOCK_INFO& row, int k, int top, int bottom) override;
    bool MovesRowsByDrag() const override { return false; }
    void OnDestroy() override;
    void OnKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
    bool OnUpdateCommand(platform::ui::CommandState& state) override;

private:
    void LoadCodeFile(const char* name, bool emptyLineEnds);

    QuoteListKind m_kind;
    platform::ui::Font m_LabelFont;
};
