// Whole fields are 32-bit ints: digit runs beyond INT32_MAX saturate there
// (the core layer's number reading saturates). A fraction keeps at most nine
// digits, so its numerator stays below 10^9 and its denominator, a power of
// ten, is at most 10^9: both fit 32 bits.
#include "Utility/private/TimecodeFields.h"

#include <cstddef>
#include <string_view>

#include "Core/StringToNumber.h"

namespace tavro::utility::detail {

namespace {

constexpr unsigned short kNumberFlags =
    vantrel::utility::kStringToNumber_AllowSign | vantrel::utility::kStringToNumber_AllowTrailingText;
constexpr std::size_t kMaxFractionDigits = 9;
constexpr int kWholeFieldLimit = 5;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int ReadDigitRun(std::wstring_view digits) {
    int value = 0;
    vantrel::utility::StringToNumber(value, digits, kNumberFlags);
    return value;
}

int PowerOfTen(std::size_t exponent) {
    int power = 1;
    for (std::size_t i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

} // namespace

void ParseTimecodeFields(const WideString& text, int& hours, int& minutes, int& seconds, int& frames,
                         int& fractionNumerator, int& fractionDenominator) {
    hours = minutes = seconds = frames = 0;
    fractionNumerator = 0;
    fractionDenominator = 1;

    const std::wstring_view view(text);
    const std::size_t size = view.size();
    bool sawDot = false;
    int wholeCount = 0;
    std::size_t i = 0;
    while (true) {
        for (; i < size && !IsDigit(view[i]); ++i)
            sawDot = sawDot || view[i] == L'.';
        if (i == size)
            return;
        const std::size_t runStart = i;
        while (i < size && IsDigit(view[i]))
            ++i;
        const std::size_t runLength = i - runStart;
        if (sawDot) {
            // Digits beyond the ninth are below a billionth of a unit and
            // would not fit the denominator.
            const std::size_t kept = runLength < kMaxFractionDigits ? runLength : kMaxFractionDigits;
            fractionNumerator = ReadDigitRun(view.substr(runStart, kept));
            fractionDenominator = PowerOfTen(kept);
            return;
        }
        // The fields shift left as each new value arrives, so the last value
        // read always sits in frames.
        hours = minutes;
        minutes = seconds;
        seconds = frames;
        frames = ReadDigitRun(view.substr(runStart, runLength));
        if (++wholeCount == kWholeFieldLimit)
            return;
    }
}

} // namespace tavro::utility::detail
