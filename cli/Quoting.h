#pragma once

// Input echoed in messages is shown safely: control characters (escape
// sequences, NUL, C1 controls) and bytes that are not UTF-8 are written as
// escapes, never raw, and a long text is cut to a readable length.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::cli {

// Characters of input shown in a message before it is cut.
inline constexpr std::size_t kShownCharacters = 64;

// The text in single quotes, escaped and cut: "'01:00:00:0x'",
// "'\x1b[31m'", "'7777...' (200000 bytes)".
std::string Quoted(std::string_view text);

// The start of a text that goes on, quoted: "'7777...'".
std::string QuotedStart(std::string_view start);

// A whole message made safe: escaped, and cut to a few lines' length. A long
// refused text that the message repeats is cut there to kShownCharacters.
std::string Printable(std::string_view message, std::string_view refused = {});

} // namespace tavro::cli
