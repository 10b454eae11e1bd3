#pragma once

#include "Core/Guid.h"
#include "Core/WideString.h"
#include "Utility/TavroExport.h"

namespace tavro::utility {

// UTF-16 text of the interface, stored through the core library's allocator.
using WideString = vantrel::utility::WideString;

// The host's native media handlers, in the order of their fixed GUIDs.
enum NativePluginIndex : int {
    kNativePluginIndex_CodecAiff = 0,
    kNativePluginIndex_CodecApe = 1,
    kNativePluginIndex_CodecAux = 2,
    kNativePluginIndex_MediaBroker = 3,
    kNativePluginIndex_SurroundCodec = 4,
    kNativePluginIndex_ImportBridge = 5,
    kNativePluginIndex_CodecGeneral = 6,
    kNativePluginIndex_CodecSystem = 7,
    kNativePluginIndex_CodecMp2 = 8,
    kNativePluginIndex_CodecMp3 = 9,
    kNativePluginIndex_CodecMedia = 10,
    kNativePluginIndex_CodecLayerTwo = 11,
    kNativePluginIndex_CodecWav = 12,
    kNativePluginIndex_CutListXml = 13,
    kNativePluginIndex_ClassicXml = 14,
    kNativePluginIndex_OmfProject = 15,
    kNativePluginIndex_EditorInterchange = 16,
    kNativePluginIndex_VideoProjectNative = 17,
    kNativePluginIndex_DocumentNative = 18,
};

// The fixed GUID of a native handler: the same value at every call, distinct
// for each of the 19 handlers and never null. Any other value, negative ones
// included, gives the null Guid.
TAVRO_API vantrel::utility::Guid GetNativeHandlerID(NativePluginIndex inPluginIndex);

// Reads inMediaHandler as GUID text (36 characters 8-4-4-4-12, either letter
// case, no braces) and, for one of the 19 native handlers, writes its short
// name ("CodecWav") to outHumanReadable and returns true. Text that is no
// GUID, the null GUID and any other GUID return false and leave
// outHumanReadable unchanged. Never throws.
TAVRO_API bool TranslateToHumanReadableMediaHandler(WideString inMediaHandler, WideString& outHumanReadable);

// For the exact short name of one of the 19 native handlers (letter case and
// blanks count), writes its GUID as Guid::AsString text to outMediaHandler
// and returns true. Any other text, the empty one included, returns false and
// leaves outMediaHandler unchanged. Never throws.
TAVRO_API bool TranslateFromHumanReadableMediaHandler(WideString inHumanReadable, WideString& outMediaHandler);

} // namespace tavro::utility
