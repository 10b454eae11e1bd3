#pragma once

#include <cstdint>
#include <string_view>

#include "Utility/TimeConversionUtils.h"

namespace tavro::utility::detail {

// ParseTimecodeFields, below, for text of any shape.
void ParseTimecodeFieldsInGeneral(const WideString& text, int& hours, int& minutes, int& seconds, int& frames,
                                  int& fractionNumerator, int& fractionDenominator);

// The text that every SMPTE and drop-frame display writes below 100 hours:
// four two-digit fields and three separators, none of them a ".". It gives
// the same fields as the general walk, without its per-run branches, and is
// read inline so that the readers of those displays take it without a call.
// Writes nothing and returns false for text of any other shape.
inline bool ReadPaddedTimecode(std::wstring_view view, int& hours, int& minutes, int& seconds, int& frames) {
    if (view.size() != 11)
        return false;
    const wchar_t* c = view.data();
    const auto digit = [c](int i) { return static_cast<std::uint32_t>(c[i]) - L'0'; };
    const auto isDigit = [&digit](int i) -> unsigned { return digit(i) <= 9u; };
    const auto separates = [c, &digit](int i) -> unsigned { return digit(i) > 9u && c[i] != L'.'; };
    // Every test is evaluated; one branch decides.
    const unsigned padded = isDigit(0) & isDigit(1) & separates(2) & isDigit(3) & isDigit(4) & separates(5) &
                            isDigit(6) & isDigit(7) & separates(8) & isDigit(9) & isDigit(10);
    if (!padded)
        return false;
    hours = static_cast<int>(digit(0) * 10 + digit(1));
    minutes = static_cast<int>(digit(3) * 10 + digit(4));
    seconds = static_cast<int>(digit(6) * 10 + digit(7));
    frames = static_cast<int>(digit(9) * 10 + digit(10));
    return true;
}

// Pulls up to four whole numbers and one decimal fraction out of text typed
// by a user, whatever characters separate them. Every character that is not
// an ASCII digit separates; the first digit run after any "." is the
// fraction, and reading ends there or after the fifth whole number. The
// whole numbers fill frames, seconds, minutes and hours from the last one
// backwards (of five, the first is dropped); places without a number are 0.
// The fraction is numerator / denominator of one unit of the last whole
// field: denominator is 10 to the number of its digits, of which at most the
// first nine are kept, or 1 when there is no fraction. Numbers beyond the
// 32-bit range saturate. All six outputs are written; nothing is allocated.
inline void ParseTimecodeFields(const WideString& text, int& hours, int& minutes, int& seconds, int& frames,
                                int& fractionNumerator, int& fractionDenominator) {
    if (ReadPaddedTimecode(text, hours, minutes, seconds, frames)) {
        fractionNumerator = 0;
        fractionDenominator = 1;
        return;
    }
    ParseTimecodeFieldsInGeneral(text, hours, minutes, seconds, frames, fractionNumerator, fractionDenominator);
}

} // namespace tavro::utility::detail
