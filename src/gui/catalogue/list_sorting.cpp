/*
 * Implements the list columns' text comparison and cell-number reading. Text compares by UTF-16
 * code unit with only A-Z folded to lowercase, and a cell's figure is taken from its leading
 * digits.
 */
#include "gui/catalogue/list_sorting.h"

namespace vorkel::gui {
namespace {

// Only ASCII capitals are folded, so "É" and "é" stay different.
char16_t FoldAsciiLetter(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

int CompareText(QStringView a, QStringView b) {
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = FoldAsciiLetter(a[i].unicode());
        const char16_t y = FoldAsciiLetter(b[i].unicode());
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // On an equal common prefix the shorter text sorts first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

qint64 CellFigure(QStringView text) {
    qint64 value = 0;
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative) {
        ++i;
    }
    // Reading stops at the first non-digit: "95K" gives 9 and then 95; "-12" gives -12; "K95" and
    // "-" give 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

}  // namespace vorkel::gui
