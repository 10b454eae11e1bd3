#pragma once

#include <string>
#include <string_view>

#include "Core/WideString.h"

namespace tavro::cli {

// Appends the UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
// With inAsciiSharp, the music sharp sign U+266F is written as "#".
void AppendUtf8(std::string& ioOut, const vantrel::utility::WideString& inText, bool inAsciiSharp = false);

// Replaces outText by the UTF-16 form of the UTF-8 input; malformed bytes
// become U+FFFD. Reuses the string's capacity.
void AssignUtf16(vantrel::utility::WideString& outText, std::string_view inUtf8);

} // namespace tavro::cli
