/*
 * Classifies a text in one pass; a bad byte outranks surplus points, so "1..x" gives -2.
 */
#include "common/NumberText.h"

int CheckNumberText(std::string_view text) {
    if (text.empty()) return -1;
    int points = 0;
    for (const char c : text) {
        if (c == '.') ++points;
        else if (c < '0' || c > '9') return -2;
    }
    if (points > 1) return -3;
    return points == 0 ? 1 : 0;
}
