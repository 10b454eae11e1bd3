#pragma once

// Input echoed in messages is shown as the general interface quotes it:
// control characters (escape sequences, NUL, C1 controls, bidirectional
// overrides) and bytes that are not UTF-8 are written as escapes (\x1B,
// \u009B, \xFF), never raw, and a long text is cut to a readable length.

#include <string>
#include <string_view>

#include "Timecode/Result.h"

namespace tavro::cli {

// The text in single quotes, escaped and cut: "'01:00:00:0x'",
// "'\x1B[31m'", "'7777...' (200000 bytes)".
inline std::string Quoted(std::string_view text) { return timecode::Quoted(text); }

// The start of a text that goes on, quoted: "'7777...'".
std::string QuotedStart(std::string_view start);

// A whole message made safe: escaped, and cut to a few lines' length. The
// interface's messages already quote and cut the text they name; what they
// have escaped stays as it is.
std::string Printable(std::string_view message);

} // namespace tavro::cli
