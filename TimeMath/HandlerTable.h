#pragma once

// The host's 19 native media handlers: their fixed GUIDs, as text, and their
// short names, with lookups both ways. Indices are 0 to 18, in the order of
// the host's NativePluginIndex; names and GUID texts are ASCII. Nothing is
// allocated. Read for char and wchar_t text.
#include <cstddef>
#include <optional>
#include <string_view>

namespace tavro::timemath {

inline constexpr int kMediaHandlerCount = 19;

// The GUID text of handler inIndex (8-4-4-4-12 hexadecimal digits, in the
// letter case the host lists it), or empty text for an index outside 0 to 18.
// Example: index 12 is "90ea3263-ee0a-4aba-9173-cf5cdb20f467".
std::string_view MediaHandlerGuidText(int inIndex);

// The short name of handler inIndex, or empty text outside 0 to 18.
// Example: index 12 is "CodecWav".
std::string_view MediaHandlerName(int inIndex);

// Whether inText has the shape of GUID text: 36 characters, hexadecimal
// digits of either case in groups of 8, 4, 4, 4 and 12 joined by "-", no
// braces.
template <class CharT>
bool IsGuidText(std::basic_string_view<CharT> inText);

// The handler whose GUID inText is, letter case aside; nothing for text that
// is not GUID-shaped (checked first) or names no native handler.
// Example: "90EA3263-EE0A-4ABA-9173-CF5CDB20F467" is 12.
template <class CharT>
std::optional<int> MediaHandlerOfGuidText(std::basic_string_view<CharT> inText);

// The handler whose short name is exactly inText (letter case and blanks
// count); nothing for any other text. Example: "CodecWav" is 12.
template <class CharT>
std::optional<int> MediaHandlerOfName(std::basic_string_view<CharT> inText);

} // namespace tavro::timemath
