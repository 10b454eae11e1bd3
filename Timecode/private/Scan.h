#pragma once

// Small pieces that every strict reader uses: blanks, digit runs, signs.
// Digit runs are read into 64 bits and report when they do not fit.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavro::timecode::detail {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct DigitRun {
    std::uint64_t value = 0;
    std::size_t length = 0; // digits read
    bool overflow = false;  // the value passed UINT64_MAX; value is then meaningless
};

// The digits from `at` on; `at` moves past them.
constexpr DigitRun ReadDigitRun(std::string_view text, std::size_t& at) {
    DigitRun run;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++run.length) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[at] - '0');
        if (run.value > (UINT64_MAX - digit) / 10)
            run.overflow = true;
        run.value = run.value * 10 + digit;
    }
    return run;
}

// Whether text is one or more digits and nothing else.
constexpr bool IsAllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

} // namespace tavro::timecode::detail
