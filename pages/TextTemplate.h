#pragma once
// The older text form of a page template: four version digits, "++++", then
// "/"-ended fields for every node of the tree and a page tail of colours and
// fonts. The program reads it and never writes it. A text that ends or
// counts past itself is refused whole with one log line.
#include <array>
#include <memory>
#include <string_view>

#include <vector>

#include "indicators/PageSlotColor.h"
#include "pages/PageTemplate.h"
#include "platform/ui/Font.h"

namespace tpt {
inline constexpr int kTextColours = 101;
inline constexpr int kTextFonts = 6;
inline constexpr int kTextPriceColours = 3;
}  // namespace tpt

// What the page tail holds besides the tree.
struct TextPageTail {
    int32_t m_bLinked = 0;
    std::array<int32_t, tpt::kTextColours> m_crColors{};
    std::array<platform::ui::Font, tpt::kTextFonts> m_Fonts{};
    std::array<int32_t, tpt::kTextPriceColours> m_crPriceColors{};
};

// The page's linked flag from its text: 1 when exactly "1" stands between
// the last '+' and the first '/' after it, 0 for anything else there; left
// as it was without a '+' or without a '/' after it.
void InitOther(std::string_view text, int32_t& linked);

// The decimal value of the first four characters; 0 when they are no number.
int TextTemplateVersion(std::string_view image);

// The rebuilt tree of a whole text-form image, or null (the reason logged).
std::unique_ptr<CTree> RestoreTextTemplate(std::string_view image, const TptReadContext& context,
                                           TextPageTail* tail = nullptr);

// Either form of a template file's image: the text form by its "++++", the
// record form otherwise. `block` gets the page's flags and colours.
std::unique_ptr<CTree> RestoreAnyTemplate(std::string_view image, const TptReadContext& context,
                                          TptPageBlock* block);

// The entries of the colour table read with `image` (into `block`) that a
// page opened from it takes; the rest keep the page's scheme colours.
std::vector<PageSlotColor> OpenedPageColors(std::string_view image, const TptPageBlock& block);
