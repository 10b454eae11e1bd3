// Handler indices are the int-sized NativePluginIndex; names are the time
// core's ASCII, turned into wide strings one unit per byte. Nothing here is
// numeric beyond that, and no input can make a call fail other than by
// returning false.
#include "Utility/MediaHandlers.h"

#include <map>
#include <string_view>

#include "TimeMath/HandlerTable.h"

namespace tavro::utility {

namespace {

using vantrel::utility::Guid;

// Names are the time core's, shared with the host's media handlers and
// matched exactly, letter case included.
WideString NameOf(int inIndex) {
    const std::string_view name = timemath::MediaHandlerName(inIndex);
    return vantrel::utility::AsciiToUTF16(name.data(), name.size());
}

// Each map is filled inside its once-only construction: threads that make
// their first call together wait for the complete map instead of filling it
// at the same time, and a construction that throws is tried again by the next
// call. Each direction builds only its own map.
const std::map<Guid, WideString>& HumanReadableByHandler() {
    static const std::map<Guid, WideString> sHumanReadableByHandler = [] {
        std::map<Guid, WideString> names;
        for (int index = 0; index < timemath::kMediaHandlerCount; ++index)
            names.insert_or_assign(GetNativeHandlerID(static_cast<NativePluginIndex>(index)), NameOf(index));
        return names;
    }();
    return sHumanReadableByHandler;
}

const std::map<WideString, Guid>& HandlerByHumanReadable() {
    static const std::map<WideString, Guid> sHandlerByHumanReadable = [] {
        std::map<WideString, Guid> handlers;
        for (int index = 0; index < timemath::kMediaHandlerCount; ++index)
            handlers.insert_or_assign(NameOf(index), GetNativeHandlerID(static_cast<NativePluginIndex>(index)));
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
