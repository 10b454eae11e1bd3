/*
 * Checks how a Guid is read from text, written back, tested for null and ordered. Text goes in
 * through StringToGUID, either as narrow characters with a length or as a WideString, and the
 * results are compared by field, by text or by operator<. The table-driven cases put the text in
 * each failure message, so a failing row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Core/Guid.h"

using vantrel::utility::Guid;
using vantrel::utility::WideString;

namespace {

Guid FromText(const std::string& text) { return Guid::StringToGUID(text.data(), text.size()); }

TEST(Guid, TextRoundTripsInEitherCaseAndBothForms) {
    const Guid lower = FromText("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    const Guid upper = FromText("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(lower.mData1, 0x0a1b2c3du);
    EXPECT_EQ(lower.mData2, 0x4e5fu);
    EXPECT_EQ(lower.mData3, 0x4a6bu);
    // The first two fields are read as numbers, but mData4 keeps its bytes in text order: 8c comes
    // first and 4d last.
    EXPECT_EQ(lower.mData4[0], 0x8c);
    EXPECT_EQ(lower.mData4[7], 0x4d);
    // Output is upper case whatever the case of the input, so lower-case text does not come back
    // letter for letter.
    EXPECT_EQ(lower.AsString(), WideString(L"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
    EXPECT_EQ(Guid::StringToGUID(lower.AsString()), lower);
    EXPECT_EQ(Guid::StringToGUID(WideString(L"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d")), lower);
}

TEST(Guid, NullIsAllZero) {
    EXPECT_TRUE(Guid().IsNull());
    EXPECT_TRUE(FromText("00000000-0000-0000-0000-000000000000").IsNull());
    EXPECT_FALSE(FromText("00000000-0000-0000-0000-000000000001").IsNull());
}

TEST(Guid, RejectsTextThatIsNoGuid) {
    // Most rows break one rule at a time: braces, 35 or 37 characters, a letter past f, a plus for
    // a dash. The row with the dash moved to the end still has 36 characters, so a check of length
    // alone would let it through.
    static const wchar_t* const kBad[] = {
        L"",
        L"{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}",
        L"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4",
        L"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d0",
        L"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4g",
        L"0a1b2c3d+4e5f-4a6b-8c7d-9e0f1a2b3c4d",
        L"0a1b2c3d4e5f-4a6b-8c7d-9e0f1a2b3c4d-",
        L"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4\u0661", // Arabic-Indic digit one
        L"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c\u0134d", // its low byte is '4'
    };
    for (const wchar_t* text : kBad) {
        EXPECT_FALSE(Guid::IsGUIDText(WideString(text))) << "text \"" << text << "\"";
        EXPECT_THROW(Guid::StringToGUID(WideString(text)), std::invalid_argument) << "text \"" << text << "\"";
    }
    // 36 is the length of a proper GUID text, so only the null pointer can be the reason for the
    // throw.
    EXPECT_THROW(Guid::StringToGUID(nullptr, 36), std::invalid_argument);
}

TEST(Guid, FormCheckAcceptsWhatIsRead) {
    static const wchar_t* const kGood[] = {
        L"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
        L"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
        L"00000000-0000-0000-0000-000000000000",
        L"ffffffff-FFFF-ffff-FFFF-ffffffffffff",
    };
    for (const wchar_t* text : kGood) {
        EXPECT_TRUE(Guid::IsGUIDText(WideString(text))) << "text \"" << text << "\"";
        EXPECT_NO_THROW(Guid::StringToGUID(WideString(text))) << "text \"" << text << "\"";
    }
}

TEST(Guid, OrdersAsTwoSignedLittleEndianHalves) {
    // Bytes 0-7 hold mData1, mData2 and mData3 in memory order; their sign bit
    // is the top bit of mData3. Bytes 8-15 are mData4, whose sign bit is that
    // of mData4[7].
    static const struct {
        // Each pair differs within one half alone. For example, ff00 sets mData4[0], the lowest
        // byte of its half, and so stays below a 1 in mData4[7], the highest.
        const char* smaller;
        const char* larger;
    } kCases[] = {
        {"00000000-0000-8000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},
        {"00000000-0000-0000-0000-000000000000", "00000001-0000-0000-0000-000000000000"},
        {"00000001-0000-0000-0000-000000000000", "00000000-0001-0000-0000-000000000000"},
        {"ffffffff-ffff-0000-0000-000000000000", "00000000-0000-0001-0000-000000000000"},
        {"00000000-0000-0000-0000-000000000080", "00000000-0000-0000-0000-000000000000"},
        {"00000000-0000-0000-ff00-000000000000", "00000000-0000-0000-0000-000000000001"},
        {"00000000-0000-0001-0000-000000000000", "00000001-0000-0001-0000-000000000000"},
    };
    for (const auto& c : kCases) {
        EXPECT_TRUE(FromText(c.smaller) < FromText(c.larger)) << c.smaller << " < " << c.larger;
        EXPECT_FALSE(FromText(c.larger) < FromText(c.smaller)) << c.larger << " < " << c.smaller;
    }
    EXPECT_FALSE(Guid() < Guid());
}

} // namespace
