#pragma once

#include "Core/WideString.h"
#include "FuzzBytes.h"

// A fuzzer's bytes, with the rest read as the library's wide texts.
class FuzzInput : public FuzzBytes {
public:
    using FuzzBytes::FuzzBytes;

    // The rest as UTF-16 code units, two bytes each (any value, surrogates
    // and NUL included).
    vantrel::utility::WideString RestAsUtf16() {
        vantrel::utility::WideString text;
        for (; mSize >= 2; mData += 2, mSize -= 2)
            text += static_cast<wchar_t>(mData[0] | mData[1] << 8);
        return text;
    }

    // The rest, one byte per code unit, for texts that are mostly ASCII.
    vantrel::utility::WideString RestAsBytes() {
        vantrel::utility::WideString text;
        for (; mSize > 0; ++mData, --mSize)
            text += static_cast<wchar_t>(*mData);
        return text;
    }
};
