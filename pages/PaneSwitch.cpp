#include "pages/PaneSwitch.h"

#include "pages/NewsSettingsText.h"

PaneSwitchFields PaneSwitchFields::Of(const CTree& node) {
    return {node.m_nPageViewType, node.m_nCountry,    node.m_nHtmlIndex, node.m_nNewsType,
            node.m_nNewsParam1,   node.m_nNewsParam2, node.m_strNewsKey, node.m_NewsTemplate,
            node.m_CodeList,      node.m_TitleList};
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
    node.m_CodeList = codes;
    node.m_TitleList = titles;
}

int SwitchViewType(SwitchTarget target) {
    constexpr int kTypes[] = {3, 15, 16, 12};
    return kTypes[static_cast<int>(target)];
}

std::vector<tag_news_template> NewsModelTemplates(std::string_view text) {
    // NOTE: only the templates are taken: the model's own code values are
    // no business of the pane switched.
    CTree scratch;
    size_t position = 0;
    ResumeNewsInfo(scratch, text, position);
    return scratch.m_NewsTemplate;
}

std::optional<PaneSwitchFields> PreparedSwitch(const CTree& node, SwitchTarget target, int webIndex,
                                               PanePlacement placement, const std::optional<std::string>& newsModel) {
    PaneSwitchFields fields = PaneSwitchFields::Of(node);
    fields.viewType = SwitchViewType(target);
    // A quote list gives its codes and columns up to an enlarged page's new
    // view, and to a news or web view anywhere.
    const bool listGivesUp = placement == PanePlacement::Zoomed || target == SwitchTarget::News ||
                             target == SwitchTarget::WebPage;
    if (node.m_nPageViewType == 2 && listGivesUp) {
        fields.codes.clear();
        fields.titles.clear();
    }
    switch (target) {
    case SwitchTarget::News: {
        if (placement == PanePlacement::Zoomed) {
            fields.newsType = fields.newsParam1 = fields.newsParam2 = 0;
            fields.newsKey.clear();
        }
        const bool load = placement == PanePlacement::Split || node.m_NewsTemplate.empty();
        if (load) {
            if (!newsModel || newsModel->empty()) return std::nullopt;
            fields.templates = NewsModelTemplates(*newsModel);
        }
        break;
    }
    case SwitchTarget::Support:
    case SwitchTarget::Calendar: fields.country = 1; break;
    case SwitchTarget::WebPage: fields.htmlIndex = webIndex; break;
    }
    return fields;
}
