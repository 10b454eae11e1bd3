#pragma once

#include <cstddef>
#include <cstdint>

#include "Core/VantrelExport.h"
#include "Core/WideString.h"

namespace vantrel::utility {

// A 16-byte GUID: one 32-bit field, two 16-bit fields and eight bytes. The
// default value, all zero, is the null Guid.
class VANTREL_API Guid {
public:
    std::uint32_t mData1 = 0;
    std::uint16_t mData2 = 0;
    std::uint16_t mData3 = 0;
    std::uint8_t mData4[8] = {};

    // Reads the 36-character form 8-4-4-4-12 of hexadecimal digits (either
    // case) joined by "-", without braces; anything else throws
    // std::invalid_argument.
    static Guid StringToGUID(const char* inText, std::size_t inLength);
    static Guid StringToGUID(const WideString& inText);
    // Whether StringToGUID reads inText: a check of its form alone, so that
    // callers facing arbitrary text can turn a miss away without the cost of
    // an exception.
    static bool IsGUIDText(const WideString& inText) noexcept;

    // Upper-case 8-4-4-4-12 text without braces, readable by StringToGUID.
    WideString AsString() const;

    bool IsNull() const noexcept;

    friend bool operator==(const Guid&, const Guid&) = default;
    // Orders by the 16 bytes of the value read as two signed 64-bit
    // little-endian integers, bytes 0-7 first.
    friend VANTREL_API bool operator<(const Guid& inLeft, const Guid& inRight) noexcept;
};

static_assert(sizeof(Guid) == 16);

} // namespace vantrel::utility
