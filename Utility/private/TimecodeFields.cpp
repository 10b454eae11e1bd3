// Whole fields are 32-bit ints: digit runs beyond INT32_MAX saturate there
// (the core layer's number reading saturates). A fraction keeps at most nine
// digits, so its numerator stays below 10^9 and its denominator, a power of
// ten, is at most 10^9: both fit 32 bits.
#include "Utility/private/TimecodeFields.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Utility/private/LeadingNumber.h"

namespace tavro::utility::detail {

namespace {

// Digits of a run that are summed directly; also the most a fraction keeps.
constexpr std::size_t kExactDigits = 9;
constexpr int kWholeFieldLimit = 5;

// One unsigned comparison per character.
bool IsDigit(wchar_t c) { return static_cast<std::uint32_t>(c) - L'0' <= 9u; }

int PowerOfTen(std::size_t exponent) {
    int power = 1;
    for (std::size_t i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// Read into locals, so that the walk keeps them in registers rather than
// storing through the caller's references at every field.
struct Fields {
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
    int numerator = 0, denominator = 1;
};

Fields ReadFields(std::wstring_view view) {
    Fields f;
    // Walked by pointer: the text is short and read once, and the two
    // pointers are all the loops need to keep.
    const wchar_t* c = view.data();
    const wchar_t* const end = c + view.size();
    bool sawDot = false;
    int wholeCount = 0;
    while (true) {
        for (; c != end && !IsDigit(*c); ++c)
            if (*c == L'.')
                sawDot = true;
        if (c == end)
            return f;
        // The run's first nine digits are summed as they are walked; nine
        // digits cannot overflow an int, and a longer whole number goes to the
        // core layer's saturating reader.
        const wchar_t* const runStart = c;
        int leading = *c++ - L'0';
        for (; c != end && IsDigit(*c); ++c)
            if (c - runStart < static_cast<std::ptrdiff_t>(kExactDigits))
                leading = leading * 10 + (*c - L'0');
        const auto runLength = static_cast<std::size_t>(c - runStart);
        if (sawDot) {
            // Digits beyond the ninth are below a billionth of a unit and
            // would not fit the denominator.
            f.numerator = leading;
            f.denominator = PowerOfTen(runLength < kExactDigits ? runLength : kExactDigits);
            return f;
        }
        // The fields shift left as each new value arrives, so the last value
        // read always sits in frames.
        f.hours = f.minutes;
        f.minutes = f.seconds;
        f.seconds = f.frames;
        f.frames = runLength <= kExactDigits ? leading : ReadLeadingNumber<int>({runStart, runLength});
        if (++wholeCount == kWholeFieldLimit)
            return f;
    }
}

} // namespace

void ParseTimecodeFieldsInGeneral(const WideString& text, int& hours, int& minutes, int& seconds, int& frames,
                                  int& fractionNumerator, int& fractionDenominator) {
    const Fields fields = ReadFields(text);
    hours = fields.hours;
    minutes = fields.minutes;
    seconds = fields.seconds;
    frames = fields.frames;
    fractionNumerator = fields.numerator;
    fractionDenominator = fields.denominator;
}

} // namespace tavro::utility::detail
