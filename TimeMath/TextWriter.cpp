// The conversions of a double to text. The WebAssembly build's libc++
// (emscripten's) has no floating-point std::to_chars; there snprintf writes
// the same text, which std::to_chars defines as printf's in the "C" locale,
// and emscripten's libc (musl) writes "." in every locale and rounds exactly.
#include "TimeMath/TextWriter.h"

#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#else
#include <charconv>
#endif

namespace tavro::timemath {

std::size_t FormatGeneral6(char (&outChars)[32], double inValue) {
#ifdef __EMSCRIPTEN__
    // invariant: "%.6g" of any double takes at most 13 characters ("-1.23457e-308").
    return static_cast<std::size_t>(std::snprintf(outChars, sizeof outChars, "%.6g", inValue));
#else
    const auto end = std::to_chars(outChars, outChars + sizeof outChars, inValue, std::chars_format::general, 6).ptr;
    return static_cast<std::size_t>(end - outChars);
#endif
}

std::size_t FormatShortest(char (&outChars)[32], double inValue) {
#ifdef __EMSCRIPTEN__
    // std::to_chars's rule: the fewest significant digits that read back in exponent form, against
    // the fewest decimals that read back in fixed form; the shorter text, fixed on a tie. Each form
    // printed correctly rounded is the one of its length nearest the value, as to_chars chooses.
    if (!std::isfinite(inValue))
        return static_cast<std::size_t>(std::snprintf(outChars, sizeof outChars, "%g", inValue));
    int exponentLength = 0;
    // invariant: 17 significant digits read back as any double, in at most 24 characters.
    for (int digits = 1; digits <= 17; ++digits) {
        exponentLength = std::snprintf(outChars, sizeof outChars, "%.*e", digits - 1, inValue);
        if (std::strtod(outChars, nullptr) == inValue)
            break;
    }
    // A fixed text longer than the exponent one is never chosen, so none longer is printed whole.
    char fixed[32];
    for (int decimals = 0;; ++decimals) {
        const int length = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, inValue);
        if (length > exponentLength)
            return static_cast<std::size_t>(exponentLength);
        if (std::strtod(fixed, nullptr) == inValue) {
            std::copy(fixed, fixed + length, outChars);
            return static_cast<std::size_t>(length);
        }
    }
#else
    const auto end = std::to_chars(outChars, outChars + sizeof outChars, inValue).ptr;
    return static_cast<std::size_t>(end - outChars);
#endif
}

} // namespace tavro::timemath
