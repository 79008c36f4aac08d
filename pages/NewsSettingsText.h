#pragma once
// The text form of a node's news settings: its code, code parameter, price
// decimals and news templates with their categories. It is the whole of a
// news template file (.ntpt) and sits inside each node of a text-form page
// template.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pages/Tree.h"

// The text for the node's code values and `templates`.
std::string NewsSettingsText(const CTree& node, const std::vector<tag_news_template>& templates);
// True when no text or name holds a separator ("+", "|"; "/" in the
// code), so that the text reads back as it was written. NOTE: checked by
// byte, as the reader splits: a GBK character whose second byte is "|"
// cannot be written either.
bool NewsSettingsWritable(const CTree& node, const std::vector<tag_news_template>& templates);
// Reads one text at `position` into the node's code, code parameter, price
// decimals and news templates, and moves `position` past it. Every read stays
// within `text`; false when the text ends before it was whole (the node
// keeps what was read).
bool ResumeNewsInfo(CTree& node, std::string_view text, size_t& position);
