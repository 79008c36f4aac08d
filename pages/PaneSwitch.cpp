/*
 * Works out on a copy what a switched pane's node will hold, so that a switch can be refused or
 * found to change nothing before the tree is touched. Of takes the copy, the Prepared functions
 * edit it, and ApplyTo writes it back. For compact news the chosen template indexes are also kept
 * as text in the node, and the selections of those templates are merged into the pane's
 * categories. That merge happens on the copy during a switch, and again from the stored text when
 * a page is built.
 */
#include "pages/PaneSwitch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pages/PageViewType.h"
#include "common/FieldText.h"
#include "pages/NewsSettingsText.h"
#include "pages/PageViews.h"

// The values meet the struct's members by position, so both lists must keep the same order; two
// swapped integers would still compile.
PaneSwitchFields PaneSwitchFields::Of(const CTree& node) {
    return {node.m_nPageViewType,
            node.m_nCountry,
            node.m_nHtmlIndex,
            node.m_nNewsType,
            node.m_nNewsParam1,
            node.m_nNewsParam2,
            node.m_strNewsKey,
            node.m_NewsTemplate,
            node.m_BigNewsCategory,
            node.m_CodeList,
            node.m_TitleList,
            std::string(FixedFieldText(node.m_szNewsTemplateSel, sizeof node.m_szNewsTemplateSel))};
}

void PaneSwitchFields::ApplyTo(CTree& node) const {
    node.m_nPageViewType = viewType;
    node.m_nCountry = country;
    node.m_nHtmlIndex = htmlIndex;
    node.m_nNewsType = newsType;
    node.m_nNewsParam1 = newsParam1;
    node.m_nNewsParam2 = newsParam2;
    node.m_strNewsKey = newsKey;
    node.m_NewsTemplate = templates;
    node.m_BigNewsCategory = categories;
    node.m_CodeList = codes;
    node.m_TitleList = titles;
    // Without the clearing, the tail of a longer old selection would survive: "1,2," written over
    // "10,11,12," would read "1,2,1,12,".
    std::memset(node.m_szNewsTemplateSel, 0, sizeof node.m_szNewsTemplateSel);
    std::memcpy(node.m_szNewsTemplateSel, templateSel.data(), std::min(templateSel.size(), sizeof node.m_szNewsTemplateSel));
}

std::vector<tag_news_template> NewsModelTemplates(std::string_view text) {
    // NOTE: only the templates are taken: the model's own code values are
    // no business of the pane switched.
    CTree scratch;
    size_t position = 0;
    ResumeNewsInfo(scratch, text, position);
    return scratch.m_NewsTemplate;
}

std::optional<PaneSwitchFields> PreparedSwitch(const CTree& node, int target, int webIndex,
                                               PanePlacement placement, const std::optional<std::string>& newsModel) {
    if (!IsSwitchTargetType(target)) return std::nullopt;
    // Starting from the node's own values leaves the members no case below touches equal to the
    // node's, so comparing the two shows whether the switch changes anything.
    PaneSwitchFields fields = PaneSwitchFields::Of(node);
    fields.viewType = target;
    // A quote list gives its codes and columns up to an enlarged page's new
    // view, and to a news or web view anywhere.
    const bool listGivesUp = placement == PanePlacement::Zoomed || target == PageViewType::News ||
                             target == PageViewType::CompactNews || target == PageViewType::WebPage;
    // The old type is read from the node, because the fields already hold the target.
    if (node.m_nPageViewType == PageViewType::QuoteList && listGivesUp) {
        fields.codes.clear();
        fields.titles.clear();
    }
    switch (target) {
    case PageViewType::News:
    case PageViewType::CompactNews: {
        if (placement == PanePlacement::Zoomed) {
            fields.newsType = fields.newsParam1 = fields.newsParam2 = 0;
            fields.newsKey.clear();
        }
        // An enlarged or single pane that has templates keeps them and needs no model; a split
        // pane takes the model's each time, so there a missing model refuses the switch.
        const bool load = placement == PanePlacement::Split || node.m_NewsTemplate.empty();
        if (load) {
            if (!newsModel || newsModel->empty()) return std::nullopt;
            fields.templates = NewsModelTemplates(*newsModel);
        }
        break;
    }
    case PageViewType::SupportResistance:
    case PageViewType::EconomicCalendar: fields.country = 1; break;
    case PageViewType::WebPage: fields.htmlIndex = webIndex; break;
    }
    return fields;
}

void MoveWordTemplateToFront(std::vector<tag_news_template>& templates, std::string_view word) {
    // An empty word is found in the first name, so it moves nothing.
    const auto found = std::find_if(templates.begin(), templates.end(), [word](const tag_news_template& each) {
        return each.m_strName.find(word) != std::string::npos;
    });
    // This is a swap, not a shift: with A, B, C and a match on C the order becomes C, B, A.
    if (found != templates.end() && found != templates.begin()) std::iter_swap(templates.begin(), found);
}

std::optional<PaneSwitchFields> PreparedWordNews(const CTree& node, PanePlacement placement,
                                                 const std::optional<std::string>& newsModel, std::string_view word) {
    PaneSwitchFields fields = PaneSwitchFields::Of(node);
    fields.viewType = PageViewType::News;
    if (node.m_nPageViewType == PageViewType::QuoteList) {
        fields.codes.clear();
        fields.titles.clear();
    }
    if (placement == PanePlacement::Zoomed) {
        fields.newsType = fields.newsParam1 = fields.newsParam2 = 0;
        fields.newsKey.clear();
    }
    // Unlike PreparedSwitch, an enlarged page loads the model's templates here even when the pane
    // has its own.
    if (placement != PanePlacement::Single || node.m_NewsTemplate.empty()) {
        if (!newsModel || newsModel->empty()) return std::nullopt;
        fields.templates = NewsModelTemplates(*newsModel);
    }
    MoveWordTemplateToFront(fields.templates, word);
    return fields;
}

namespace {

// The chosen templates' indexes that fit the node's selection field.
std::vector<int> ChosenIndexes(const std::vector<std::string>& choice) {
    // One byte is kept for the closing zero, which leaves 19 characters of the 20.
    constexpr size_t kRoom = sizeof(CTree{}.m_szNewsTemplateSel) - 1;
    std::vector<int> indexes;
    size_t used = 0;
    for (const std::string& entry : choice) {
        const size_t comma = entry.find(',');
        // An entry without a comma counts as index 0, as does one whose text after the comma is
        // not a number.
        const int index = comma == std::string::npos ? 0 : std::atoi(entry.c_str() + comma + 1);
        // The width counts the index's digits and its comma. Two-digit indexes take 3 each, so six
        // fill 18 characters and a seventh, needing 21, ends the list.
        const size_t width = std::to_string(index).size() + 1;
        // NOTE: an index that would not fit whole is left out with the rest.
        if (used + width > kRoom) break;
        used += width;
        indexes.push_back(index);
    }
    return indexes;
}

}  // namespace

std::string TemplateSelectionText(const std::vector<std::string>& choice) {
    std::string text;
    for (const int index : ChosenIndexes(choice)) text += std::to_string(index) + ",";
    return text;
}

void MergeTemplateCategories(std::vector<tagBigNewsCategory>& categories,
                             const std::vector<tag_news_template>& templates, int index) {
    // The callers parse their indexes from text, so one beyond the templates is dropped here.
    if (index < 0 || static_cast<size_t>(index) >= templates.size()) return;
    const std::vector<tagBigNewsCategory>& chosen = templates[static_cast<size_t>(index)].m_aBig;
    // NOTE: a template holding more categories, or fewer sub-categories,
    // than the pane is merged as far as both go, not refused.
    for (size_t k = 0; k < chosen.size() && k < categories.size(); ++k) {
        const tagBigNewsCategory& from = chosen[k];
        tagBigNewsCategory& to = categories[k];
        // A big category the template does not select is passed over with all its sub-categories,
        // even those marked selected.
        if (from.m_cId != to.m_cId || from.m_nSelected != 1) continue;
        // Flags are only ever set, so merging several templates gives the union of their
        // selections, whatever the order.
        to.m_nSelected = 1;
        for (size_t j = 0; j < to.m_aSub.size() && j < from.m_aSub.size(); ++j)
            if (from.m_aSub[j].m_cId == to.m_aSub[j].m_cId && from.m_aSub[j].m_nSelected == 1)
                to.m_aSub[j].m_nSelected = 1;
    }
}

void BindCompactNewsCategories(CTree& node, std::vector<tagBigNewsCategory> frameCategories) {
    // Replacing the categories first drops the pane's earlier selections, which would otherwise
    // mix with the ones merged below.
    node.m_BigNewsCategory = std::move(frameCategories);
    const std::string_view text = FixedFieldText(node.m_szNewsTemplateSel, sizeof node.m_szNewsTemplateSel);
    // Each piece before a ',' is an index; text after the last ',' is not.
    size_t start = 0;
    // For "3,12," the first comma at 1 gives 3, the next at 4 gives 12, and the search from 5
    // finds no more. An empty piece reads as index 0; empty text merges nothing.
    for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
        const std::string piece(text.substr(start, comma - start));
        MergeTemplateCategories(node.m_BigNewsCategory, node.m_NewsTemplate, std::atoi(piece.c_str()));
        start = comma + 1;
    }
}

std::optional<PaneSwitchFields> PreparedCompactNews(const CTree& node, PanePlacement placement,
                                                    const std::optional<std::string>& newsModel,
                                                    const std::vector<std::string>& choice,
                                                    const std::vector<tagBigNewsCategory>& frameCategories) {
    if (!newsModel || newsModel->empty()) return std::nullopt;
    // The web index of -1 is not read for this target. The call is made for the clearing of codes,
    // titles and news settings that the placement asks for.
    std::optional<PaneSwitchFields> fields =
        PreparedSwitch(node, PageViewType::CompactNews, -1, placement, newsModel);
    if (!fields) return fields;
    // The pane's own templates give way to the model's, which the choice's
    // indexes point into; so a pane alone on its page is rebuilt only for a
    // choice, any other always.
    fields->templates = NewsModelTemplates(*newsModel);
    if (placement != PanePlacement::Single || !choice.empty()) fields->categories = frameCategories;
    // Merging uses the same shortened list as the stored text, so a template left out for lack of
    // room is not merged either.
    for (const int index : ChosenIndexes(choice)) MergeTemplateCategories(fields->categories, fields->templates, index);
    // Without a choice the pane's earlier selection text stays in the fields.
    if (!choice.empty()) fields->templateSel = TemplateSelectionText(choice);
    return fields;
}
