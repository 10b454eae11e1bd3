// The one conversion of a double to text. The WebAssembly build's libc++
// (emscripten's) has no floating-point std::to_chars; there snprintf's "%.6g"
// writes the same text, which std::to_chars defines as printf's in the "C"
// locale, and emscripten's libc (musl) writes "." in every locale.
#include "TimeCore/TextWriter.h"

#ifdef __EMSCRIPTEN__
#include <cstdio>
#else
#include <charconv>
#endif

namespace tavro::timecore {

std::size_t FormatGeneral6(char (&outChars)[32], double inValue) {
#ifdef __EMSCRIPTEN__
    // invariant: "%.6g" of any double takes at most 13 characters ("-1.23457e-308").
    return static_cast<std::size_t>(std::snprintf(outChars, sizeof outChars, "%.6g", inValue));
#else
    const auto end = std::to_chars(outChars, outChars + sizeof outChars, inValue, std::chars_format::general, 6).ptr;
    return static_cast<std::size_t>(end - outChars);
#endif
}

} // namespace tavro::timecore
