#include "pages/PaneSwitch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pages/NewsSettingsText.h"

PaneSwitchFields PaneSwitchFields::Of(const CTree& node) {
    return {node.m_nPageViewType,
            node.m_nCountry,
            node.m_nHtmlIndex,
            node.m_nNewsType,
            node.m_nNewsParam1,
            node.m_nNewsParam2,
            node.m_strNewsKey,
            node.m_NewsTemplate,
            node.m_CodeList,
            node.m_TitleList,
            std::string(node.m_szNewsTemplateSel, strnlen(node.m_szNewsTemplateSel, sizeof node.m_szNewsTemplateSel))};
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
    std::memset(node.m_szNewsTemplateSel, 0, sizeof node.m_szNewsTemplateSel);
    std::memcpy(node.m_szNewsTemplateSel, templateSel.data(), std::min(templateSel.size(), sizeof node.m_szNewsTemplateSel));
}

int SwitchViewType(SwitchTarget target) {
    constexpr int kTypes[] = {3, 15, 16, 12, 23};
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
                             target == SwitchTarget::CompactNews || target == SwitchTarget::WebPage;
    if (node.m_nPageViewType == 2 && listGivesUp) {
        fields.codes.clear();
        fields.titles.clear();
    }
    switch (target) {
    case SwitchTarget::News:
    case SwitchTarget::CompactNews: {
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

std::string TemplateSelectionText(const std::vector<std::string>& choice) {
    constexpr size_t kRoom = sizeof(CTree{}.m_szNewsTemplateSel) - 1;
    std::string text;
    for (const std::string& entry : choice) {
        const size_t comma = entry.find(',');
        const int index = comma == std::string::npos ? 0 : std::atoi(entry.c_str() + comma + 1);
        const std::string piece = std::to_string(index) + ",";
        // NOTE: an index that would not fit whole is left out with the rest.
        if (text.size() + piece.size() > kRoom) break;
        text += piece;
    }
    return text;
}

std::optional<PaneSwitchFields> PreparedCompactNews(const CTree& node, PanePlacement placement,
                                                    const std::optional<std::string>& newsModel,
                                                    const std::vector<std::string>& choice) {
    std::optional<PaneSwitchFields> fields =
        PreparedSwitch(node, SwitchTarget::CompactNews, -1, placement, newsModel);
    // FIXME: the choice's categories are merged into the pane's once the
    // news category table they are rebuilt from is there.
    if (fields && !choice.empty()) fields->templateSel = TemplateSelectionText(choice);
    return fields;
}
