#pragma once
// Query values and form fields put into addresses.
#include <string>
#include <string_view>

// Percent-encodes every byte but letters, digits and "-._~".
std::string PercentEncode(std::string_view bytes);
