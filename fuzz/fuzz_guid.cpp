// GUID text: a text is read exactly when it has the 8-4-4-4-12 form, and what
// is read writes back as the same text in upper case.
#include <cstdlib>
#include <stdexcept>

#include "Core/Guid.h"
#include "FuzzInput.h"

using vantrel::utility::Guid;
using vantrel::utility::WideString;

namespace {

// Written without any call to Guid, so that it can judge IsGUIDText and StringToGUID from outside.
// The length test comes first and keeps every index below 36 valid.
bool HasGuidForm(const WideString& text) {
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < 36; ++i) {
        const wchar_t c = text[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
        // The position chooses the test: at 8 only a hyphen passes, at 9 only a hexadecimal digit.
        if (hyphen ? c != L'-' : !hex)
            return false;
    }
    return true;
}

// Shifts a to f only, which is enough because the caller tests HasGuidForm first.
WideString Upper(WideString text) {
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'f')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const bool wide = input.Take<std::uint8_t>() & 1;
    const WideString text = wide ? input.RestAsUtf16() : input.RestAsBytes();
    if (Guid::IsGUIDText(text) != HasGuidForm(text))
        std::abort();
    // Only std::invalid_argument counts as a refusal; an exception of another type leaves the
    // function and ends the run.
    try {
        const Guid guid = Guid::StringToGUID(text);
        if (!HasGuidForm(text) || guid.AsString() != Upper(text) || !(Guid::StringToGUID(guid.AsString()) == guid))
            std::abort();
        if (guid < guid)
            std::abort();
    } catch (const std::invalid_argument&) {
        if (HasGuidForm(text))
            std::abort();
    }
    return 0;
}
