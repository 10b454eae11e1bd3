// The handler index is an int-sized enumeration; the time core's table holds
// the GUID texts, which the core library reads into 16-byte Guid values.
#include "Utility/MediaHandlers.h"

#include <string_view>

#include "TimeMath/HandlerTable.h"

namespace tavro::utility {

vantrel::utility::Guid GetNativeHandlerID(NativePluginIndex inPluginIndex) {
    const std::string_view text = timemath::MediaHandlerGuidText(inPluginIndex);
    if (text.empty())
        return vantrel::utility::Guid();
    return vantrel::utility::Guid::StringToGUID(text.data(), text.size());
}

} // namespace tavro::utility
