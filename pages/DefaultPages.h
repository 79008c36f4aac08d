#pragma once
// The pages that ship in the install folder, made by the program's own
// template writer: tools/tptgen writes them, and a test holds the shipped
// files to what the writer makes of these trees today.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pages/Tree.h"

struct ShippedFile {
    std::string path;  // relative to the install folder
    std::string bytes;
};

struct ShippedSetting {
    std::string section;
    std::string key;
    std::string value;
};

// A chart leaf of `code` on `cycle` with the standard panes.
std::unique_ptr<CTree> ChartLeaf(std::string_view code, int cycle, int right, int bottom);

// The template files; `newsTypesText` is the shipped news-type file, whose
// categories the news model carries.
std::vector<ShippedFile> ShippedPageFiles(std::string_view newsTypesText);
// The page lists of setup.ini that name them.
std::vector<ShippedSetting> ShippedPageSettings();
