// Handler translation on any text: a name is given exactly for the text of
// one of the 19 handler GUIDs and a GUID exactly for one of the 19 names;
// every other text answers false and leaves the output alone; the two
// directions undo each other.
#include <cstdint>
#include <iterator>

#include "FuzzChecks.h"
#include "FuzzInput.h"
#include "Utility/MediaHandlers.h"

using namespace tavro::utility;
using vantrel::utility::Guid;

namespace {

const wchar_t* const kNames[] = {
    L"CodecAiff",    L"CodecApe",          L"CodecAux",           L"MediaBroker",    L"SurroundCodec",
    L"ImportBridge", L"CodecGeneral",      L"CodecSystem",        L"CodecMp2",       L"CodecMp3",
    L"CodecMedia",   L"CodecLayerTwo",     L"CodecWav",           L"CutListXml",     L"ClassicXml",
    L"OmfProject",   L"EditorInterchange", L"VideoProjectNative", L"DocumentNative",
};

// The handler whose GUID the text holds, or -1: read here without the core
// library's exceptions, as 36 characters 8-4-4-4-12.
int HandlerOfGuidText(const WideString& inText) {
    if (inText.size() != 36)
        return -1;
    for (std::size_t i = 0; i < 36; ++i) {
        const wchar_t c = inText[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
        if (hyphen ? c != L'-' : !hex)
            return -1;
    }
    const Guid guid = Guid::StringToGUID(inText);
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (GetNativeHandlerID(static_cast<NativePluginIndex>(i)) == guid)
            return i;
    return -1;
}

int HandlerOfName(const WideString& inText) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (inText == WideString(kNames[i]))
            return i;
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto mode = input.Take<std::uint8_t>();
    const int index = input.Take<std::int32_t>();
    const WideString text = mode & 1 ? input.RestAsUtf16() : input.RestAsBytes();
    const WideString previous(L"previous output");

    const bool inTable = static_cast<unsigned>(index) <= 18;
    Require(GetNativeHandlerID(static_cast<NativePluginIndex>(index)).IsNull() != inTable,
            "only the 19 handlers have a GUID");

    WideString name = previous;
    const int byGuid = HandlerOfGuidText(text);
    const bool named = TranslateToHumanReadableMediaHandler(text, name);
    Require(named == (byGuid >= 0), "a name exactly for a handler's GUID text", text);
    Require(named ? name == WideString(kNames[byGuid]) : name == previous, "the handler's name, or no change", text);

    WideString guid = previous;
    const int byName = HandlerOfName(text);
    const bool found = TranslateFromHumanReadableMediaHandler(text, guid);
    Require(found == (byName >= 0), "a GUID exactly for a handler's name", text);
    Require(found ? guid == GetNativeHandlerID(static_cast<NativePluginIndex>(byName)).AsString() : guid == previous,
            "the handler's GUID text, or no change", text);
    if (found) {
        WideString back;
        Require(TranslateToHumanReadableMediaHandler(guid, back) && back == text, "the directions undo each other",
                text);
    }
    return 0;
}
