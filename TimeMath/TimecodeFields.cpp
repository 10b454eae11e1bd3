// Whole fields are 64-bit: digit runs beyond INT64_MAX saturate there. A
// fraction keeps at most nine digits, so its numerator stays below 10^9 and
// its denominator, a power of ten, is at most 10^9: both fit 32 bits.
#include "TimeMath/TimecodeFields.h"

#include <cstddef>

#include "TimeMath/LeadingNumber.h"

namespace tavro::timemath {

namespace {

// Digits of a run that are summed directly: eighteen cannot overflow 64 bits.
constexpr std::size_t kSummedDigits = 18;
// The most digits a fraction keeps.
constexpr std::size_t kFractionDigits = 9;
constexpr int kWholeFieldLimit = 5;

template <class CharT>
bool IsDigit(CharT c) {
    // One unsigned comparison per character.
    return static_cast<std::uint32_t>(c) - static_cast<std::uint32_t>('0') <= 9u;
}

std::int64_t PowerOfTen(std::size_t exponent) {
    std::int64_t power = 1;
    for (std::size_t i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

} // namespace

template <class CharT>
TimecodeFields ReadTimecodeFieldsInGeneral(std::basic_string_view<CharT> inText) {
    // Read into locals, so that the walk keeps them in registers.
    std::int64_t hours = 0, minutes = 0, seconds = 0, frames = 0;
    // Walked by pointer: the text is short and read once, and the two
    // pointers are all the loops need to keep.
    const CharT* c = inText.data();
    const CharT* const end = c + inText.size();
    bool sawDot = false;
    int wholeCount = 0;
    while (true) {
        for (; c != end && !IsDigit(*c); ++c)
            if (*c == CharT('.'))
                sawDot = true;
        if (c == end)
            return {hours, minutes, seconds, frames, 0, 1};
        // The run's first eighteen digits are summed as they are walked, and
        // a longer whole number goes to the saturating reader.
        const CharT* const runStart = c;
        std::int64_t leading = *c++ - CharT('0');
        for (; c != end && IsDigit(*c); ++c)
            if (c - runStart < static_cast<std::ptrdiff_t>(kSummedDigits))
                leading = leading * 10 + (*c - CharT('0'));
        const auto runLength = static_cast<std::size_t>(c - runStart);
        if (sawDot) {
            // Digits beyond the ninth are below a billionth of a unit and
            // would not fit the denominator.
            const std::size_t summed = runLength < kSummedDigits ? runLength : kSummedDigits;
            const std::size_t kept = runLength < kFractionDigits ? runLength : kFractionDigits;
            return {hours,
                    minutes,
                    seconds,
                    frames,
                    static_cast<std::int32_t>(leading / PowerOfTen(summed - kept)),
                    static_cast<std::int32_t>(PowerOfTen(kept))};
        }
        // The fields shift left as each new value arrives, so the last value
        // read always sits in frames.
        hours = minutes;
        minutes = seconds;
        seconds = frames;
        frames = runLength <= kSummedDigits
                     ? leading
                     : ReadLeadingInteger<std::int64_t>(std::basic_string_view<CharT>(runStart, runLength));
        if (++wholeCount == kWholeFieldLimit)
            return {hours, minutes, seconds, frames, 0, 1};
    }
}

template TimecodeFields ReadTimecodeFieldsInGeneral(std::basic_string_view<char>);
template TimecodeFields ReadTimecodeFieldsInGeneral(std::basic_string_view<wchar_t>);

} // namespace tavro::timemath
