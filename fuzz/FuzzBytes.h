#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Splits a fuzzer's bytes into fixed-size values and what is left. A value
// the bytes run out in the middle of takes zeros for its missing bytes.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* inData, std::size_t inSize) : mData(inData), mSize(inSize) {}

    template <class T>
    T Take() {
        T value{};
        const std::size_t n = mSize < sizeof(T) ? mSize : sizeof(T);
        std::memcpy(&value, mData, n);
        mData += n;
        mSize -= n;
        return value;
    }

    std::size_t Left() const { return mSize; }

    // The rest as a byte text, taken whole.
    std::string_view RestAsText() {
        const std::string_view text(reinterpret_cast<const char*>(mData), mSize);
        mData += mSize;
        mSize = 0;
        return text;
    }

protected:
    const std::uint8_t* mData;
    std::size_t mSize;
};
