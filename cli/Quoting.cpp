#include "Quoting.h"

namespace tavro::cli {

namespace {

// Characters of a start of a text, and of a whole message, before it is cut.
constexpr std::size_t kStartCharacters = 64;
constexpr std::size_t kMessageCharacters = 400;

} // namespace

std::string QuotedStart(std::string_view start) {
    std::string text = timecode::Escaped(start, kStartCharacters);
    if (!text.ends_with("..."))
        text += "...";
    return "'" + text + "'";
}

std::string Printable(std::string_view message) { return timecode::Escaped(message, kMessageCharacters); }

} // namespace tavro::cli
