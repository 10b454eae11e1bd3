#pragma once

// Input echoed in messages is shown safely: control characters (escape
// sequences, NUL, C1 controls, bidirectional overrides) and bytes that are
// not UTF-8 are written as escapes (\x1B, \u009B, \xFF), never raw, and a
// long text is cut to a readable length.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::cli {

// Characters of input shown in a message before it is cut.
inline constexpr std::size_t kShownCharacters = 64;

// The text in single quotes, escaped and cut: "'01:00:00:0x'",
// "'\x1B[31m'", "'7777...' (200000 bytes)".
std::string Quoted(std::string_view text);

// The start of a text that goes on, quoted: "'7777...'".
std::string QuotedStart(std::string_view start);

// A whole message made safe: escaped, and cut to a few lines' length. The
// interface's messages already quote and cut the text they name; what they
// have escaped stays as it is.
std::string Printable(std::string_view message);

} // namespace tavro::cli
