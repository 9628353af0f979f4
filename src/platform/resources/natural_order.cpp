/*
 * Walks both names together, taking a run of digits on both sides as one number and the rest byte
 * by byte. The first difference decides; a name that runs out first sorts first, and only names
 * equal up to leading zeros reach the tie-break.
 */
#include "platform/resources/natural_order.h"

namespace platform {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int NaturalCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    int zerosTieBreak = 0;  // decides between equal numbers written with different leading zeros
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t zi = i;
            std::size_t zj = j;
            while (zi < a.size() && a[zi] == '0') ++zi;
            while (zj < b.size() && b[zj] == '0') ++zj;
            std::size_t ei = zi;
            std::size_t ej = zj;
            while (ei < a.size() && IsDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDigit(b[ej])) ++ej;
            // Without leading zeros, a longer run of digits is the larger number.
            if (ei - zi != ej - zj) return ei - zi < ej - zj ? -1 : 1;
            // With the zeros skipped and the lengths equal, text order is numeric order. No
            // integer is built, so long runs cannot overflow.
            if (int c = a.substr(zi, ei - zi).compare(b.substr(zj, ej - zj)); c != 0) return c < 0 ? -1 : 1;
            // The first such difference wins: "a01b2" against "a1b02" gives 1, from the first run.
            if (zerosTieBreak == 0 && zi - i != zj - j) zerosTieBreak = zi - i < zj - j ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return zerosTieBreak;
}

}  // namespace platform
