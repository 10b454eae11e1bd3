#pragma once

// The one field reader of the time displays: it pulls up to four whole
// numbers and one decimal fraction out of text typed by a user, whatever
// characters separate them. Every character that is not an ASCII digit
// separates; the first digit run after any "." is the fraction, and reading
// ends there or after the fifth whole number. The whole numbers fill frames,
// seconds, minutes and hours from the last one backwards (of five, the first
// is dropped); places without a number are 0. The fraction is numerator /
// denominator of one unit of the last whole field: denominator is 10 to the
// number of its digits, of which at most the first nine are kept, or 1 when
// there is no fraction. Whole numbers are read in 64 bits and saturate at
// INT64_MAX; the fraction's parts are below 10^9 and at most 10^9. Nothing is
// allocated. Read for char and wchar_t text.
// Example: "01:02:03:04.5" is 1, 2, 3, 4 and 5/10; "1h 2m" is 0, 0, 1, 2.
#include <cstdint>
#include <string_view>

namespace tavro::timemath {

struct TimecodeFields {
    // invariant: every whole field is at least 0.
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t frames = 0;
    // invariant: 0 <= numerator < denominator <= 10^9.
    std::int32_t numerator = 0;
    std::int32_t denominator = 1;

    bool operator==(const TimecodeFields&) const = default;
};

// ReadTimecodeFields, below, for text of any shape.
template <class CharT>
TimecodeFields ReadTimecodeFieldsInGeneral(std::basic_string_view<CharT> inText);

// The text that every SMPTE and drop-frame display writes below 100 hours:
// four two-digit fields and three separators, none of them a ".". It gives
// the same fields as the general walk, without its per-run branches, and is
// read inline so that the readers of those displays take it without a call.
// Writes nothing and returns false for text of any other shape.
template <class CharT>
[[gnu::always_inline]] inline bool ReadPaddedTimecode(std::basic_string_view<CharT> inText, TimecodeFields& outFields) {
    if (inText.size() != 11)
        return false;
    const CharT* c = inText.data();
    const auto digit = [c](int i) { return static_cast<std::uint32_t>(c[i]) - static_cast<std::uint32_t>('0'); };
    const auto isDigit = [&digit](int i) -> unsigned { return digit(i) <= 9u; };
    const auto separates = [c, &digit](int i) -> unsigned { return digit(i) > 9u && c[i] != CharT('.'); };
    // Every test is evaluated; one branch decides.
    const unsigned padded = isDigit(0) & isDigit(1) & separates(2) & isDigit(3) & isDigit(4) & separates(5) &
                            isDigit(6) & isDigit(7) & separates(8) & isDigit(9) & isDigit(10);
    if (!padded)
        return false;
    outFields.hours = digit(0) * 10 + digit(1);
    outFields.minutes = digit(3) * 10 + digit(4);
    outFields.seconds = digit(6) * 10 + digit(7);
    outFields.frames = digit(9) * 10 + digit(10);
    outFields.numerator = 0;
    outFields.denominator = 1;
    return true;
}

template <class CharT>
[[gnu::always_inline]] inline TimecodeFields ReadTimecodeFields(std::basic_string_view<CharT> inText) {
    TimecodeFields fields;
    if (ReadPaddedTimecode(inText, fields))
        return fields;
    return ReadTimecodeFieldsInGeneral(inText);
}

} // namespace tavro::timemath
