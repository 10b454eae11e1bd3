// The core layer's number reading against simple references: integers by
// 128-bit accumulation, doubles by strtod in the C locale.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "Core/StringToNumber.h"
#include "FuzzInput.h"

using vantrel::utility::StringToNumber;

namespace {

// The leading [+-]digits of the text, saturated to [lo, hi]; false if none.
bool ReferenceInteger(const vantrel::utility::WideString& text, __int128 lo, __int128 hi, __int128& out) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == L'-';
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+'))
        i = 1;
    const std::size_t first = i;
    __int128 value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = value > hi + 1 ? value : value * 10 + (text[i] - L'0');
    if (i == first)
        return false;
    value = negative ? -value : value;
    out = value < lo ? lo : value > hi ? hi : value;
    return true;
}

template <class Integer>
void CheckInteger(const vantrel::utility::WideString& text) {
    constexpr Integer kSentinel = 77;
    Integer value = kSentinel;
    StringToNumber(value, text, 6);
    __int128 expected = 0;
    if (!ReferenceInteger(text, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(), expected))
        expected = kSentinel;
    if (static_cast<__int128>(value) != expected)
        std::abort();
}

void CheckDouble(const vantrel::utility::WideString& text) {
    double value = 1234.5;
    StringToNumber(value, text, 6);
    if (std::isnan(value))
        std::abort();
    // strtod also reads hexadecimal, "inf" and "nan", and skips blanks; the
    // core layer reads none of these, so compare only plain decimal texts.
    std::string narrow;
    for (wchar_t c : text) {
        if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L'e' || c == L'E' || c == L'+' || c == L'-'))
            break;
        narrow += static_cast<char>(c);
    }
    if (narrow.find_first_of("0123456789") == std::string::npos || narrow.find("0x") != std::string::npos)
        return;
    char* end = nullptr;
    const double reference = std::strtod(narrow.c_str(), &end);
    if (end == narrow.c_str())
        return;
    if (std::isinf(reference)) {
        if (std::fabs(value) != std::numeric_limits<double>::max() || std::signbit(value) != std::signbit(reference))
            std::abort();
    } else if (value != reference && !(value == 0 && reference == 0)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const bool wide = input.Take<std::uint8_t>() & 1;
    const vantrel::utility::WideString text = wide ? input.RestAsUtf16() : input.RestAsBytes();
    CheckInteger<int>(text);
    CheckInteger<std::int64_t>(text);
    CheckDouble(text);
    return 0;
}
