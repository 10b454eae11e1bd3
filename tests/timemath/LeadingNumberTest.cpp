// The time core's number reader must answer exactly as the core layer's
// StringToNumber with a sign and trailing text allowed, which the host's
// readers used before, for narrow and wide text alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "Core/StringToNumber.h"
#include "TimeMath/LeadingNumber.h"

using tavro::timemath::ReadLeadingNumber;

namespace {

template <class Number>
Number CoreLayerReading(std::wstring_view inText) {
    Number value = 0;
    vantrel::utility::StringToNumber(
        value, inText,
        vantrel::utility::kStringToNumber_AllowSign | vantrel::utility::kStringToNumber_AllowTrailingText);
    return value;
}

std::string Narrow(const std::wstring& inText) { return std::string(inText.begin(), inText.end()); }

// Bitwise for doubles, so that -0 and 0 differ.
template <class Number>
bool Same(Number a, Number b) {
    if constexpr (std::is_floating_point_v<Number>)
        return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
    else
        return a == b;
}

template <class Number>
void ExpectAgreement(const std::wstring& inText) {
    const Number expected = CoreLayerReading<Number>(inText);
    EXPECT_TRUE(Same(ReadLeadingNumber<Number>(std::wstring_view(inText)), expected)) << Narrow(inText);
    const std::string narrow = Narrow(inText);
    EXPECT_TRUE(Same(ReadLeadingNumber<Number>(std::string_view(narrow)), expected)) << narrow;
}

void ExpectAgreementForAllTypes(const std::wstring& inText) {
    ExpectAgreement<int>(inText);
    ExpectAgreement<std::int64_t>(inText);
    ExpectAgreement<double>(inText);
}

TEST(ReadLeadingNumber, AgreesWithTheCoreLayerOnEdgeCases) {
    static const wchar_t* const kTexts[] = {
        L"",
        L"x",
        L"-",
        L"+",
        L"+-1",
        L"-0",
        L"0",
        L"007",
        L"12abc",
        L"  12",
        L"-12:30",
        L"+5",
        L"2147483647",
        L"2147483648",
        L"-2147483648",
        L"-2147483649",
        L"9223372036854775807",
        L"9223372036854775808",
        L"-9223372036854775808",
        L"-9223372036854775809",
        L"99999999999999999999999",
        L".5",
        L"-.5",
        L"5.",
        L".",
        L"-.",
        L"1.2.3",
        L"1e6",
        L"1E+6",
        L"2.5e-3",
        L"1e",
        L"1e+",
        L"1ex",
        L"3.6e+06",
        L"-1.23457e+15",
        L"1e308",
        L"1.8e308",
        L"1e309",
        L"1e400",
        L"1e-320",
        L"1e-324",
        L"2e-324",
        L"1e-400",
        L"0e999999999999",
        L"0.000",
        L"-0.0e5",
        L"1e99999999999999999999",
        L"1e-99999999999999999999",
        L"4.9406564584124654e-324",
        L"2.4703282292062327e-324",
        L"2.4703282292062328e-324",
        L"1.7976931348623157e308",
        L"1.7976931348623158e308",
        L"1.7976931348623159e308",
        L"0.1",
        L"0.30000000000000004",
        L"9007199254740993",
        L"123456789012345678901234567890",
    };
    for (const wchar_t* text : kTexts)
        ExpectAgreementForAllTypes(text);
}

// Numbers longer than the core layer's stack copy (128 characters), where it
// takes the heap and the time core keeps a bounded normalized copy instead:
// long integer parts, long runs of leading zeros, digits far beyond a
// double's precision that decide a rounding, and exponents behind them.
TEST(ReadLeadingNumber, AgreesWithTheCoreLayerOnLongNumbers) {
    const std::wstring zeros300(300, L'0');
    const std::wstring nines300(300, L'9');
    const std::wstring texts[] = {
        L"1" + zeros300,
        L"1" + zeros300 + L"e-300",
        L"0." + zeros300 + L"1e300",
        zeros300 + L"1.5",
        L"0." + nines300,
        nines300 + L"." + nines300 + L"e-600",
        // Halfway between 1 and the next double, then a nonzero digit 900
        // places later: it must round up.
        L"1.00000000000000011102230246251565404236316680908203125" + std::wstring(900, L'0') + L"1",
        L"1.00000000000000011102230246251565404236316680908203125" + std::wstring(900, L'0'),
        L"-" + std::wstring(2000, L'7') + L"e-1990",
        L"0." + std::wstring(2000, L'0') + L"1",
    };
    for (const std::wstring& text : texts)
        ExpectAgreementForAllTypes(text);
}

// Seeded random texts over the characters that matter to a number.
TEST(ReadLeadingNumber, AgreesWithTheCoreLayerOnRandomTexts) {
    std::mt19937_64 random(20261230);
    static constexpr wchar_t kAlphabet[] = L"0123456789000999.eE+-x ";
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kAlphabet) - 2);
    std::uniform_int_distribution<int> length(0, 40);
    for (int i = 0; i < 20000; ++i) {
        std::wstring text;
        for (int n = length(random); n > 0; --n)
            text += kAlphabet[pick(random)];
        ExpectAgreementForAllTypes(text);
    }
}

} // namespace
