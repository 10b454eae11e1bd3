#include <gtest/gtest.h>

#include <climits>
#include <cwctype>
#include <iterator>
#include <set>
#include <utility>

#include "Core/Guid.h"
#include "Core/testing/TestHooks.h"
#include "NativeHandlerTable.h"
#include "Utility/MediaHandlers.h"

using namespace tavro::utility;
using tavro::testing::kHandlers;
using vantrel::utility::Guid;

namespace {

WideString LowerCase(const wchar_t* text) {
    WideString result(text);
    for (wchar_t& c : result)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return result;
}

// Upper and lower case alternating digit by digit.
WideString AlternatingCase(const wchar_t* text) {
    WideString result(text);
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<wchar_t>(i % 2 == 0 ? std::towlower(static_cast<wint_t>(result[i]))
                                                    : std::towupper(static_cast<wint_t>(result[i])));
    return result;
}

TEST(GetNativeHandlerID, EachHandlerHasItsOwnFixedGuid) {
    std::set<Guid> distinct;
    for (const auto& handler : kHandlers) {
        const Guid id = GetNativeHandlerID(handler.index);
        EXPECT_EQ(id.AsString(), WideString(handler.guid)) << handler.name;
        EXPECT_EQ(GetNativeHandlerID(handler.index), id) << handler.name;
        EXPECT_FALSE(id.IsNull()) << handler.name;
        distinct.insert(id);
    }
    EXPECT_EQ(distinct.size(), std::size(kHandlers));
}

TEST(GetNativeHandlerID, ValuesOutsideTheTableGiveTheNullGuid) {
    for (const int value : {19, 20, 1000, INT_MAX, -1, -19, INT_MIN})
        EXPECT_TRUE(GetNativeHandlerID(static_cast<NativePluginIndex>(value)).IsNull()) << value;
}

TEST(TranslateMediaHandler, EveryHandlerBothWaysInAnyLetterCase) {
    for (const auto& handler : kHandlers) {
        for (const WideString& text :
             {WideString(handler.guid), LowerCase(handler.guid), AlternatingCase(handler.guid)}) {
            WideString name(L"previous");
            EXPECT_TRUE(TranslateToHumanReadableMediaHandler(text, name)) << text.c_str();
            EXPECT_EQ(name, WideString(handler.name));
        }
        WideString guid(L"previous");
        ASSERT_TRUE(TranslateFromHumanReadableMediaHandler(WideString(handler.name), guid)) << handler.name;
        EXPECT_EQ(guid, WideString(handler.guid));
        WideString nameAgain;
        EXPECT_TRUE(TranslateToHumanReadableMediaHandler(guid, nameAgain));
        EXPECT_EQ(nameAgain, WideString(handler.name));
    }
}

TEST(TranslateToHumanReadableMediaHandler, AnythingButAHandlerGuidFailsAndKeepsTheOutput) {
    static const wchar_t* const kRejected[] = {
        L"00000000-0000-0000-0000-000000000000",      // the null GUID
        L"90EA3263-EE0A-4ABA-9173-CF5CDB20F468",      // CodecWav's, last digit changed
        L"6f1c0a52-3b9e-4d27-a8c4-0e5d9b7f2a13",      // well formed, nobody's
        L"{90EA3263-EE0A-4ABA-9173-CF5CDB20F467}",    // braces
        L"90EA3263-EE0A-4ABA-9173-CF5CDB20F46",       // one digit short
        L"90EA3263-EE0A-4ABA-9173-CF5CDB20F4670",     // one digit long
        L"90EA3263EE0A4ABA9173CF5CDB20F467",          // no hyphens
        L"90EA3263-EE0A-4ABA-9173-CF5CDB20F46G",      // not hexadecimal
        L" 90EA3263-EE0A-4ABA-9173-CF5CDB20F467",     // leading blank
        L"90EA3263-EE0A-4ABA-9173-CF5CDB20F46\u0137", // its low byte is '7'
        L"CodecWav",
        L"",
    };
    for (const wchar_t* text : kRejected) {
        WideString name(L"previous");
        EXPECT_FALSE(TranslateToHumanReadableMediaHandler(WideString(text), name)) << "\"" << text << "\"";
        EXPECT_EQ(name, WideString(L"previous"));
    }
}

TEST(TranslateFromHumanReadableMediaHandler, OnlyTheExactNameCounts) {
    static const WideString kRejected[] = {
        L"codecwav",
        L"CODECWAV",
        L"codecWav",
        L" CodecWav",
        L"CodecWav ",
        L"Codec Wav",
        L"CodecWa",
        L"CodecWavs",
        L"CodecWav\t",
        WideString(L"CodecWav\0", 9),
        L"90EA3263-EE0A-4ABA-9173-CF5CDB20F467",
        L"",
    };
    for (const WideString& name : kRejected) {
        WideString guid(L"previous");
        EXPECT_FALSE(TranslateFromHumanReadableMediaHandler(name, guid)) << "\"" << name.c_str() << "\"";
        EXPECT_EQ(guid, WideString(L"previous"));
    }
}

// Every allocation of a call fails in turn, the building of a map included
// when this is the process's first call: each such call answers false,
// leaves the output alone, and a later call still finds the complete map.
TEST(TranslateMediaHandler, AllocationFailureAnswersFalseAndKeepsTheOutput) {
    const WideString wavGuid(L"90ea3263-ee0a-4aba-9173-cf5cdb20f467");
    for (const bool toName : {true, false}) {
        bool succeeded = false;
        for (std::size_t failing = 1; !succeeded; ++failing) {
            // Moved into the call, so that the argument itself needs no
            // allocation while the failure is armed.
            WideString input = toName ? wavGuid : WideString(L"CodecWav");
            WideString output(L"previous output, long enough to live on the heap");
            vantrel::utility::FailAllocationAfter(failing);
            succeeded = toName ? TranslateToHumanReadableMediaHandler(std::move(input), output)
                               : TranslateFromHumanReadableMediaHandler(std::move(input), output);
            vantrel::utility::FailAllocationAfter(0);
            const wchar_t* const answer = toName ? L"CodecWav" : L"90EA3263-EE0A-4ABA-9173-CF5CDB20F467";
            EXPECT_EQ(output, WideString(succeeded ? answer : L"previous output, long enough to live on the heap"))
                << "allocation " << failing;
            ASSERT_LT(failing, 100u) << "the call should succeed once the injected failure comes too late";
        }
    }
    for (const auto& handler : kHandlers) {
        WideString name;
        EXPECT_TRUE(TranslateToHumanReadableMediaHandler(WideString(handler.guid), name));
        EXPECT_EQ(name, WideString(handler.name));
        WideString guid;
        EXPECT_TRUE(TranslateFromHumanReadableMediaHandler(WideString(handler.name), guid));
        EXPECT_EQ(guid, WideString(handler.guid));
    }
}

} // namespace
