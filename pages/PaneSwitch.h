#pragma once
// What a pane switched to another view in place takes: its new view type
// and the settings that view reads, worked out before anything changes so
// that a switch that changes nothing, or lacks the news model, leaves the
// page as it was.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/Tree.h"

// Where the pane is: the one pane of an enlarged page, a pane of a split
// page, or the only pane of the page.
enum class PanePlacement { Zoomed, Split, Single };

// The node members a switch writes.
struct PaneSwitchFields {
    int32_t viewType = 0;
    int32_t country = 0;
    int32_t htmlIndex = -1;
    int32_t newsType = 0;
    int32_t newsParam1 = 0;
    int32_t newsParam2 = 0;
    std::string newsKey;
    std::vector<tag_news_template> templates;
    std::vector<tagBigNewsCategory> categories;
    std::vector<std::string> codes;
    std::vector<std::string> titles;
    std::string templateSel;  // at most the node's 20 bytes

    static PaneSwitchFields Of(const CTree& node);
    void ApplyTo(CTree& node) const;
    friend bool operator==(const PaneSwitchFields&, const PaneSwitchFields&) = default;
};

// The fields `node` takes switched to the view of page view type `target`
// (a type whose row is a switch target); `newsModel` is the news model file's text
// (nullopt when it is missing or empty). nullopt when the switch needs the
// model's templates and there is no model.
std::optional<PaneSwitchFields> PreparedSwitch(const CTree& node, int target, int webIndex,
                                               PanePlacement placement, const std::optional<std::string>& newsModel);

// The fields of a compact news pane with the model's templates and the
// ones `choice` names, each entry a name, ',' and the template's index;
// nullopt without a model.
// `frameCategories` are the frame's news categories, nothing selected,
// that the pane's are rebuilt from before the choice's are merged in.
std::optional<PaneSwitchFields> PreparedCompactNews(const CTree& node, PanePlacement placement,
                                                    const std::optional<std::string>& newsModel,
                                                    const std::vector<std::string>& choice,
                                                    const std::vector<tagBigNewsCategory>& frameCategories);
// The chosen templates' indexes, each followed by ','; only whole indexes
// that fit the node's 20-byte field with its closing zero.
std::string TemplateSelectionText(const std::vector<std::string>& choice);

// Selects in `categories` what template `index` selects: big categories
// paired by position when their letters match, their sub-categories by
// position when their ids match. Only what both hold is visited; nothing
// is unselected; an index that names no template merges nothing.
void MergeTemplateCategories(std::vector<tagBigNewsCategory>& categories,
                             const std::vector<tag_news_template>& templates, int index);
// A compact news pane bound in a page being built: its categories rebuilt
// from the frame's and the templates its selection text names merged in.
void BindCompactNewsCategories(CTree& node, std::vector<tagBigNewsCategory> frameCategories);

// The first template whose name contains `word` trades places with the
// first one; nothing moves when none does or the first one does.
void MoveWordTemplateToFront(std::vector<tag_news_template>& templates, std::string_view word);
// The fields of a pane switched to the news view opened on `word`: its
// templates those of the model (a single pane keeps its own when it has
// some), the one named by the word first; nullopt when the model is needed
// and missing.
std::optional<PaneSwitchFields> PreparedWordNews(const CTree& node, PanePlacement placement,
                                                 const std::optional<std::string>& newsModel, std::string_view word);

// The news templates of a news model file's text.
std::vector<tag_news_template> NewsModelTemplates(std::string_view text);
