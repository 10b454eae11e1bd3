#pragma once

namespace vantrel::utility {

// A set of option bits of an unsigned integer type.
template <class Bits>
class Flags {
public:
    constexpr Flags(Bits inBits = 0) noexcept : mBits(inBits) {}
    constexpr bool Has(Bits inBit) const noexcept { return (mBits & inBit) == inBit; }
    constexpr Bits Value() const noexcept { return mBits; }

private:
    Bits mBits;
};

} // namespace vantrel::utility
