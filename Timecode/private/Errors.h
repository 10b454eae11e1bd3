#pragma once

// Building the Errors of the interface. Messages quote the offending text as
// Quoted does, so that a message is valid UTF-8 and safe to print whatever
// the input held; Error::text keeps the input whole.

#include <string>
#include <string_view>

#include "Timecode/Result.h"

namespace tavro::timecode::detail {

// The text as messages quote it (Quoted, in Result.h).
inline std::string Quote(std::string_view text) { return Quoted(text); }

// "stray character 'é'" for the character at `at` of text: the character
// itself, or U+0007 where it cannot be printed (a control character, a
// bidirectional override), or "stray byte 0xC3 (not UTF-8)".
std::string StrayCharacter(std::string_view text, std::size_t at);

// kEmptyText for empty or blank text: "no timecode given ('' is empty)".
Error EmptyText(std::string_view text, std::string_view what);

// A number as a message shows it: the shortest text that reads back as the
// same double, as its writer most likely typed it ("-5", "466.16", "0.1").
std::string ShortestText(double value);

Error MakeError(ErrorCode code, std::string message, std::string_view text);

} // namespace tavro::timecode::detail
