// Handler indices are the int-sized NativePluginIndex; names are ASCII,
// turned into wide strings one unit per byte. Nothing here is numeric beyond
// that, and no input can make a call fail other than by returning false.
#include "Utility/MediaHandlers.h"

#include <cstring>
#include <iterator>
#include <map>

namespace tavro::utility {

namespace {

using vantrel::utility::Guid;

struct NamedHandler {
    const char* mName;
    NativePluginIndex mIndex;
};

// Names shared with the host's media handlers; matched exactly, letter case
// included.
constexpr NamedHandler kNativeHandlerNames[] = {
    {"CodecAiff", kNativePluginIndex_CodecAiff},
    {"CodecApe", kNativePluginIndex_CodecApe},
    {"CodecAux", kNativePluginIndex_CodecAux},
    {"MediaBroker", kNativePluginIndex_MediaBroker},
    {"SurroundCodec", kNativePluginIndex_SurroundCodec},
    {"ImportBridge", kNativePluginIndex_ImportBridge},
    {"CodecGeneral", kNativePluginIndex_CodecGeneral},
    {"CodecSystem", kNativePluginIndex_CodecSystem},
    {"CodecMp2", kNativePluginIndex_CodecMp2},
    {"CodecMp3", kNativePluginIndex_CodecMp3},
    {"CodecMedia", kNativePluginIndex_CodecMedia},
    {"CodecLayerTwo", kNativePluginIndex_CodecLayerTwo},
    {"CodecWav", kNativePluginIndex_CodecWav},
    {"CutListXml", kNativePluginIndex_CutListXml},
    {"ClassicXml", kNativePluginIndex_ClassicXml},
    {"OmfProject", kNativePluginIndex_OmfProject},
    {"EditorInterchange", kNativePluginIndex_EditorInterchange},
    {"VideoProjectNative", kNativePluginIndex_VideoProjectNative},
    {"DocumentNative", kNativePluginIndex_DocumentNative},
};
static_assert(std::size(kNativeHandlerNames) == kNativePluginIndex_DocumentNative + 1);

WideString NameOf(const NamedHandler& inHandler) {
    return vantrel::utility::AsciiToUTF16(inHandler.mName, std::strlen(inHandler.mName));
}

// Each map is filled inside its once-only construction: threads that make
// their first call together wait for the complete map instead of filling it
// at the same time, and a construction that throws is tried again by the next
// call. Each direction builds only its own map.
const std::map<Guid, WideString>& HumanReadableByHandler() {
    static const std::map<Guid, WideString> sHumanReadableByHandler = [] {
        std::map<Guid, WideString> names;
        for (const NamedHandler& handler : kNativeHandlerNames)
            names.insert_or_assign(GetNativeHandlerID(handler.mIndex), NameOf(handler));
        return names;
    }();
    return sHumanReadableByHandler;
}

const std::map<WideString, Guid>& HandlerByHumanReadable() {
    static const std::map<WideString, Guid> sHandlerByHumanReadable = [] {
        std::map<WideString, Guid> handlers;
        for (const NamedHandler& handler : kNativeHandlerNames)
            handlers.insert_or_assign(NameOf(handler), GetNativeHandlerID(handler.mIndex));
        return handlers;
    }();
    return sHandlerByHumanReadable;
}

} // namespace

bool TranslateToHumanReadableMediaHandler(WideString inMediaHandler, WideString& outHumanReadable) {
    // Project files hold names far more often than GUIDs: text that is no GUID
    // is turned away by its form, before the map is built and without the
    // exception that reading it would throw.
    if (!Guid::IsGUIDText(inMediaHandler))
        return false;
    try {
        const Guid handler = Guid::StringToGUID(inMediaHandler);
        const std::map<Guid, WideString>& names = HumanReadableByHandler();
        const auto found = names.find(handler);
        if (found == names.end())
            return false;
        outHumanReadable = found->second;
        return true;
    } catch (...) {
        // Hosts call this with whatever text a project file holds; no failure
        // of the core library or of an allocation reaches them.
        return false;
    }
}

bool TranslateFromHumanReadableMediaHandler(WideString inHumanReadable, WideString& outMediaHandler) {
    try {
        const std::map<WideString, Guid>& handlers = HandlerByHumanReadable();
        const auto found = handlers.find(inHumanReadable);
        if (found == handlers.end())
            return false;
        outMediaHandler = found->second.AsString();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tavro::utility
