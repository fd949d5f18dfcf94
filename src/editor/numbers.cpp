/*
 * Strips blanks from both ends, reads one optional sign and the digits into an unsigned magnitude
 * that saturates instead of wrapping, then makes it signed; ParseClamped and ParseInRange parse
 * first and only then clamp the value into lo..hi or refuse it outside.
 */
#include "editor/numbers.h"

#include <algorithm>
#include <limits>

namespace orv::editor {

namespace {
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

bool ParseWholeNumber(const std::string& text, int64_t& value) {
    size_t i = 0, end = text.size();
    while (i < end && Blank(text[i]))
        ++i;
    while (end > i && Blank(text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Empty or all-blank text, and a lone sign such as "-", are no number.
    if (i == end)
        return false;
    // The magnitude saturates one past int64_t's largest value, which is
    // exactly its smallest value negated.
    constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
    uint64_t v = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        // Once a step would pass kLimit the magnitude sticks there: twenty nines end as kLimit and
        // so read as int64_t's largest value.
        v = v > (kLimit - digit) / 10 ? kLimit : v * 10 + digit;
    }
    // Only with a minus sign does kLimit stay as it is, giving int64_t's smallest value, which
    // negating a signed value could not produce.
    if (negative)
        value = v == kLimit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(v);
    else
        value = static_cast<int64_t>(std::min(v, kLimit - 1));
    return true;
}

bool ParseClamped(const std::string& text, int64_t lo, int64_t hi, int64_t& value) {
    int64_t v = 0;
    if (!ParseWholeNumber(text, v))
        return false;
    value = std::clamp(v, lo, hi);
    return true;
}

bool ParseClamped(const std::string& text, int lo, int hi, int& value) {
    int64_t v = 0;
    if (!ParseClamped(text, int64_t{lo}, int64_t{hi}, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseInRange(const std::string& text, int64_t lo, int64_t hi, int64_t& value) {
    int64_t v = 0;
    if (!ParseWholeNumber(text, v) || v < lo || v > hi)
        return false;
    value = v;
    return true;
}

} // namespace orv::editor
