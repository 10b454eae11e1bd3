#pragma once

// Building the Errors of the interface. Messages quote the offending text cut
// to a readable length, with control characters escaped, so that a message
// is safe to print whatever the input held; Error::text keeps the input whole.

#include <string>
#include <string_view>

#include "Timecode/Result.h"

namespace tavro::timecode::detail {

// At most this many bytes of an input appear in a message.
inline constexpr std::size_t kQuotedLength = 40;

// The text as a message shows it: cut after kQuotedLength bytes with "...",
// bytes below 0x20 and 0x7F as \xNN.
std::string Quote(std::string_view text);

// A number as a message shows it: the shortest text that reads back as the
// same double, as its writer most likely typed it ("-5", "466.16", "0.1").
std::string ShortestText(double value);

Error MakeError(ErrorCode code, std::string message, std::string_view text);

} // namespace tavro::timecode::detail
