/*
 * Checks what the time conversions report when a caller breaks a precondition. A table pairs each
 * faulty call with the exact report it should raise, and a handler installed for the test records
 * the reports and decides whether the site is to be silenced. Each site is called four times,
 * twice before silencing and twice around it, and must return false and leave its output alone
 * throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Core/Debug.h"
#include "Utility/TimeConversionUtils.h"
#include "tests/time/WideText.h"

using namespace tavro::utility;

namespace {

// Holds copies of a report's texts, so a record does not depend on the report outliving the
// handler call. The line is compared too: if a site's reported line changes, its row below must
// change with it.
struct Seen {
    std::string expression, message, file, function;
    int line;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.file << ":" << s.line << " " << s.function << " '" << s.expression << "' " << s.message;
}

// Every site reports once per failing call until the user silences it, and
// from then on stays quiet while still refusing the call.
TEST(PreconditionReports, EverySiteReportsUntilSilenced) {
    const BeatInfo zeroBeatsPerBar{100, 120.0, 0, 4, 0.0};
    static const std::string kTwoFlags = "ConvertSamplesToTimecode programmer error!\r\n";
    const struct {
        const char* site;
        // std::function gives the lambdas, each of its own type, one common type for the table,
        // including the one that captures the meter.
        std::function<bool(WideString&)> call;
        Seen report;
    } kSites[] = {
        {"bars and beats by format",
         [](WideString& t) {
             return ConvertSamplesToTimecode(t, 0, 48000, kTimecodeFormat_BarsAndBeats, 30, nullptr, false);
         },
         {"inBeatInfo", "programmer error!\r\n", "Utility/private/TimeConversionUtils",
          "tavro::utility::ConvertSamplesToTimecode", 551}},
        {"beats by format",
         [](WideString& t) { return ConvertSamplesToTimecode(t, 0, 48000, kTimecodeFormat_Beats, 30, nullptr, false); },
         {"inBeatInfo", "programmer error!\r\n", "Utility/private/TimeConversionUtils",
          "tavro::utility::ConvertSamplesToTimecode", 561}},
        {"both fractional flags",
         [](WideString& t) {
             return ConvertSamplesToTimecode(t, 0, 48000, 30, true, true, false, false, false, false, false);
         },
         {"false", kTwoFlags, "Utility/private/TimeConversionUtils", "tavro::utility::ConvertSamplesToTimecode", 755}},
        {"zero beats per bar",
         [&](WideString& t) { return ConvertSamplesToBarsAndBeats(t, 0, 48000, zeroBeatsPerBar, false, 2); },
         {"inBeatInfo.iBeatsPerBar != 0", "programmer error!\r\n", "Utility/private/TimeConversionUtils",
          "tavro::utility::ConvertSamplesToBarsAndBeats", 993}},
    };

    std::vector<Seen> seen;
    bool silence = false;
    // Captures seen and silence by reference, so the loop can clear the record and change the
    // answer without installing a new handler.
    vantrel::debug::SetAssertHandler([&](const vantrel::debug::AssertReport& r, bool& outSilence) {
        seen.push_back({r.mExpression, r.mMessage, r.mFile, r.mFunction, r.mLine});
        outSilence = silence;
        return false;
    });
    for (const auto& s : kSites) {
        WideString text = L"kept";
        seen.clear();
        silence = false;
        EXPECT_FALSE(s.call(text)) << s.site;
        EXPECT_FALSE(s.call(text)) << s.site;
        EXPECT_EQ(seen, (std::vector<Seen>{s.report, s.report})) << s.site;

        // The answer takes effect only through a report, so the third call still reports and
        // silences the site, and the fourth is quiet: 2 + 1 = 3 records.
        silence = true;
        EXPECT_FALSE(s.call(text)) << s.site;
        EXPECT_FALSE(s.call(text)) << s.site;
        EXPECT_EQ(seen.size(), 3u) << s.site << " reported after it was silenced";
        EXPECT_EQ(Text(text), L"kept") << s.site;
    }
    // Silencing one site leaves the others as they were: each was checked
    // after the ones before it had been silenced.
    vantrel::debug::SetAssertHandler({});
}

} // namespace
