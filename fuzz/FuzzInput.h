#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Core/WideString.h"

// Splits a fuzzer's bytes into fixed-size values and a trailing text.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* inData, std::size_t inSize) : mData(inData), mSize(inSize) {}

    template <class T>
    T Take() {
        T value{};
        const std::size_t n = mSize < sizeof(T) ? mSize : sizeof(T);
        std::memcpy(&value, mData, n);
        mData += n;
        mSize -= n;
        return value;
    }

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

private:
    const std::uint8_t* mData;
    std::size_t mSize;
};
