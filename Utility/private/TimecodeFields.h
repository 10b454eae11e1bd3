#pragma once

#include "Utility/TimeConversionUtils.h"

namespace tavro::utility::detail {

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
void ParseTimecodeFields(const WideString& text, int& hours, int& minutes, int& seconds, int& frames,
                         int& fractionNumerator, int& fractionDenominator);

} // namespace tavro::utility::detail
