// The one conversion of a double to text. A later build for a platform
// without floating-point std::to_chars replaces this function alone.
#include "TimeCore/TextWriter.h"

#include <charconv>

namespace tavro::timecore {

std::size_t FormatGeneral6(char (&outChars)[32], double inValue) {
    const auto end = std::to_chars(outChars, outChars + sizeof outChars, inValue, std::chars_format::general, 6).ptr;
    return static_cast<std::size_t>(end - outChars);
}

} // namespace tavro::timecore
