// Handler indices are ints, tested as unsigned so that negative values fall
// outside the table with the too-large ones. GUID texts are compared as
// characters, letter case folded for the ASCII hexadecimal letters only.
#include "TimeMath/HandlerTable.h"

#include <iterator>

namespace tavro::timemath {

namespace {

// Both views point at string literals, so a view handed out by the accessors below stays valid for
// the whole run of the program.
struct MediaHandler {
    std::string_view guid;
    std::string_view name;
};

// Constants of the system: the host's handlers are known by these GUIDs.
// Their letter case varies and never matters.
constexpr MediaHandler kMediaHandlers[] = {
    {"4b9a2b72-9879-427d-8e40-fa2d7a28f35c", "CodecAiff"},
    {"C45579C9-C56B-4771-BE2B-C066F7105E27", "CodecApe"},
    {"7f74da2c-17a8-47b5-a116-8f7b5f33af54", "CodecAux"},
    {"03605433-2293-4B30-8A9A-3FB3AA729452", "MediaBroker"},
    {"3744C207-71A9-44d5-a0ed-8d85f0a65e44", "SurroundCodec"},
    {"AB7DF70E-2914-4B4A-9B69-C8D70A93C059", "ImportBridge"},
    {"426b8f8c-6ae1-4381-9ac6-51958be2719d", "CodecGeneral"},
    {"18AA6B55-C8F7-4194-B31B-42475E48F4A3", "CodecSystem"},
    {"953b09aa-6380-4313-9aa5-ff63600082da", "CodecMp2"},
    {"5352D118-9965-4D37-8B44-92867613E168", "CodecMp3"},
    {"f70e4957-5d73-49ac-be59-f0b6063e55f1", "CodecMedia"},
    {"F0F04ED8-4E2C-425A-8564-5F5C3C6DF5C1", "CodecLayerTwo"},
    {"90ea3263-ee0a-4aba-9173-cf5cdb20f467", "CodecWav"},
    {"8A35BB8E-4383-4a5a-91b6-525a24adcb71", "CutListXml"},
    {"1cb55fb2-07c5-4915-abac-91b2e7fa9480", "ClassicXml"},
    {"F76BE3D3-1F30-4E78-973B-B5BAC2D4F590", "OmfProject"},
    {"0840f292-6fd1-4d78-9a1e-2926b5f1a434", "EditorInterchange"},
    {"753858DD-0A8D-47B9-9C93-8ED426291923", "VideoProjectNative"},
    {"346f705b-6ce5-4ea6-b4bf-12ac8f6764b0", "DocumentNative"},
};
// The index accessors bound by the array's size and the lookups by kMediaHandlerCount; this keeps
// the two limits equal. An entry's place in the table is its handler index, so inserting or
// reordering entries renumbers the handlers.
static_assert(std::size(kMediaHandlers) == kMediaHandlerCount);

constexpr std::size_t kGuidTextLength = 36;

// Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 8 + 5 = 13, 18 and 23.
constexpr bool IsHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

// Checks the length and the hyphens of each entry at compile time, but not that the other
// characters are hexadecimal. MediaHandlerOfGuidText relies on the length when it indexes an entry
// without a bounds check.
constexpr bool AllAreGuidShaped() {
    for (const MediaHandler& handler : kMediaHandlers) {
        if (handler.guid.size() != kGuidTextLength)
            return false;
        for (std::size_t i = 0; i < kGuidTextLength; ++i)
            if (IsHyphenPosition(i) != (handler.guid[i] == '-'))
                return false;
    }
    return true;
}
static_assert(AllAreGuidShaped());

// Lower-case ASCII of inChar, or inChar itself.
template <class CharT>
constexpr CharT FoldCase(CharT inChar) {
    return inChar >= CharT('A') && inChar <= CharT('Z') ? static_cast<CharT>(inChar - CharT('A') + CharT('a')) : inChar;
}

template <class CharT>
constexpr bool IsHexDigit(CharT inChar) {
    // Folding first lets the one range a to f cover A to F as well.
    const CharT c = FoldCase(inChar);
    return (c >= CharT('0') && c <= CharT('9')) || (c >= CharT('a') && c <= CharT('f'));
}

} // namespace

std::string_view MediaHandlerGuidText(int inIndex) {
    // -1 becomes the largest unsigned value, so the single comparison below rejects it and the
    // result is an empty view.
    const auto index = static_cast<unsigned int>(inIndex);
    return index < std::size(kMediaHandlers) ? kMediaHandlers[index].guid : std::string_view();
}

std::string_view MediaHandlerName(int inIndex) {
    const auto index = static_cast<unsigned int>(inIndex);
    return index < std::size(kMediaHandlers) ? kMediaHandlers[index].name : std::string_view();
}

template <class CharT>
bool IsGuidText(std::basic_string_view<CharT> inText) {
    // Must come before the loop, which reads 36 characters unchecked. It also refuses a GUID in
    // braces, which has 38.
    if (inText.size() != kGuidTextLength)
        return false;
    for (std::size_t i = 0; i < kGuidTextLength; ++i)
        if (IsHyphenPosition(i) ? inText[i] != CharT('-') : !IsHexDigit(inText[i]))
            return false;
    return true;
}

template <class CharT>
std::optional<int> MediaHandlerOfGuidText(std::basic_string_view<CharT> inText) {
    // Besides refusing malformed text, this guarantees the 36 characters that the comparison below
    // indexes.
    if (!IsGuidText(inText))
        return std::nullopt;
    for (int index = 0; index < kMediaHandlerCount; ++index) {
        const std::string_view guid = kMediaHandlers[index].guid;
        bool same = true;
        // Both sides are folded because the table itself mixes cases. The cast brings the table's
        // char to the text's character type.
        for (std::size_t i = 0; i < kGuidTextLength && same; ++i)
            same = FoldCase(inText[i]) == static_cast<CharT>(FoldCase(guid[i]));
        if (same)
            return index;
    }
    // A well-formed GUID that is not in the table gives the same result as malformed text;
    // IsGuidText tells the two apart.
    return std::nullopt;
}

template <class CharT>
std::optional<int> MediaHandlerOfName(std::basic_string_view<CharT> inText) {
    for (int index = 0; index < kMediaHandlerCount; ++index) {
        const std::string_view name = kMediaHandlers[index].name;
        // Equal lengths keep the indexing below in range and stop a mere prefix such as "Codec"
        // from matching.
        if (name.size() != inText.size())
            continue;
        bool same = true;
        // Unlike GUIDs, names must match in letter case: "codecwav" does not find "CodecWav".
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = inText[i] == static_cast<CharT>(name[i]);
        if (same)
            return index;
    }
    return std::nullopt;
}

// The templates are defined in this source file, so other files can link only against the
// character types instantiated here.
template bool IsGuidText(std::basic_string_view<char>);
template bool IsGuidText(std::basic_string_view<wchar_t>);
template std::optional<int> MediaHandlerOfGuidText(std::basic_string_view<char>);
template std::optional<int> MediaHandlerOfGuidText(std::basic_string_view<wchar_t>);
template std::optional<int> MediaHandlerOfName(std::basic_string_view<char>);
template std::optional<int> MediaHandlerOfName(std::basic_string_view<wchar_t>);

} // namespace tavro::timemath
