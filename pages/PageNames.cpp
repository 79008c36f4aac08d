/*
 * Tests a typed page name byte by byte, pairing GBK bytes, and pads short names for their tabs by
 * byte length, so one GBK character counts as two.
 */
#include "pages/PageNames.h"

bool IsPlainPageName(std::string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x81 && byte <= 0xFE) {
            // A GBK character: a lead byte and a trail byte.
            if (++i >= name.size()) return false;
            // Consumed together with its lead byte, because a trail byte may be 0x5C, which alone
            // would read as a backslash.
            const auto trail = static_cast<unsigned char>(name[i]);
            if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
            continue;
        }
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= 'a' && byte <= 'z') || byte == '_' || byte == '-';
        if (!plain) return false;
    }
    // An empty name gets through the loop and is refused here.
    return !name.empty();
}

std::string PaddedTabText(const std::string& name, bool renamed) {
    if (name.size() == 1) return "  " + name + " ";
    if (name.size() == 2) return " " + name + " ";
    if (name.size() == 3) return renamed ? " " + name : " " + name + " ";
    return name;
}
