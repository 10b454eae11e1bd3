// Whole fields are read as 32-bit values and held in 64 bits: digit runs
// beyond INT32_MAX saturate there. A fraction keeps at most nine digits, so
// its numerator stays below 10^9 and its denominator, a power of ten, is at
// most 10^9: both fit 32 bits.
#include "TimeCore/TimecodeFields.h"

#include <cstddef>

#include "TimeCore/LeadingNumber.h"

namespace tavro::timecore {

namespace {

// Digits of a run that are summed directly; also the most a fraction keeps.
constexpr std::size_t kExactDigits = 9;
constexpr int kWholeFieldLimit = 5;

template <class CharT>
bool IsDigit(CharT c) {
    // One unsigned comparison per character.
    return static_cast<std::uint32_t>(c) - static_cast<std::uint32_t>('0') <= 9u;
}

std::int32_t PowerOfTen(std::size_t exponent) {
    std::int32_t power = 1;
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
        // The run's first nine digits are summed as they are walked; nine
        // digits cannot overflow 32 bits, and a longer whole number goes to
        // the saturating reader.
        const CharT* const runStart = c;
        std::int32_t leading = static_cast<std::int32_t>(*c++ - CharT('0'));
        for (; c != end && IsDigit(*c); ++c)
            if (c - runStart < static_cast<std::ptrdiff_t>(kExactDigits))
                leading = leading * 10 + static_cast<std::int32_t>(*c - CharT('0'));
        const auto runLength = static_cast<std::size_t>(c - runStart);
        if (sawDot) {
            // Digits beyond the ninth are below a billionth of a unit and
            // would not fit the denominator.
            return {hours, minutes, seconds, frames, leading,
                    PowerOfTen(runLength < kExactDigits ? runLength : kExactDigits)};
        }
        // The fields shift left as each new value arrives, so the last value
        // read always sits in frames.
        hours = minutes;
        minutes = seconds;
        seconds = frames;
        frames = runLength <= kExactDigits
                     ? leading
                     : ReadLeadingInteger<std::int32_t>(std::basic_string_view<CharT>(runStart, runLength));
        if (++wholeCount == kWholeFieldLimit)
            return {hours, minutes, seconds, frames, 0, 1};
    }
}

template TimecodeFields ReadTimecodeFieldsInGeneral(std::basic_string_view<char>);
template TimecodeFields ReadTimecodeFieldsInGeneral(std::basic_string_view<wchar_t>);

} // namespace tavro::timecore
