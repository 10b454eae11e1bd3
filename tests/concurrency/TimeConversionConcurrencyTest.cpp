// Formatting and parsing from many threads while an installed report handler
// silences the report sites that the threads run into. Under ThreadSanitizer
// (the tsan preset) this shows the silence flags, written by the core library
// and read by every site, free of data races; everywhere it shows that each
// site stops reporting once silenced, and that the results never change.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Core/Debug.h"
#include "Utility/TimeConversionUtils.h"

using namespace tavro::utility;

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 300;

BeatInfo gBeats{100, 120.0, 4, 4, 0.0};
const BeatInfo kNoBarLength{100, 120.0, 0, 4, 0.0};

// One call, answering its result and its text (or its samples as text): the
// same on every thread and in every round.
struct Call {
    std::function<bool(std::wstring&)> run;
};

bool Format(std::wstring& outText, std::int64_t inSamples, int inFormat, const BeatInfo* inBeats) {
    WideString text(L"kept");
    const bool ok =
        ConvertSamplesToTimecode(text, inSamples, 48000, static_cast<TimecodeFormat>(inFormat), 30, inBeats, false);
    outText.assign(text.begin(), text.end());
    return ok;
}

bool Parse(std::wstring& outText, const wchar_t* inText, int inFormat, BeatInfo* inBeats) {
    std::int64_t samples = -777;
    const bool ok = ConvertTimecodeToSamples(samples, WideString(inText), static_cast<TimecodeFormat>(inFormat), 48000,
                                             30, inBeats, false);
    outText = std::to_wstring(samples);
    return ok;
}

std::vector<Call> Calls() {
    std::vector<Call> calls;
    for (int format = 0; format <= 15; ++format) {
        calls.push_back({[format](std::wstring& t) { return Format(t, 178710400, format, &gBeats); }});
        calls.push_back({[format](std::wstring& t) { return Format(t, -300345, format, nullptr); }});
    }
    calls.push_back({[](std::wstring& t) {
        WideString text(L"kept");
        const bool ok =
            ConvertSamplesToTimecode(text, 2882880, 48000, 30, true, true, false, false, false, false, false);
        t.assign(text.begin(), text.end());
        return ok;
    }});
    calls.push_back({[](std::wstring& t) {
        WideString text(L"kept");
        const bool ok = ConvertSamplesToBarsAndBeats(text, 300345, 48000, kNoBarLength, false, 2);
        t.assign(text.begin(), text.end());
        return ok;
    }});
    for (int format : {0, 2, 4, 5, 6, 11, 13})
        for (const wchar_t* text : {L"00:01:00;01", L"1:1.50", L"3.6e+06"}) {
            calls.push_back({[=](std::wstring& t) { return Parse(t, text, format, &gBeats); }});
            calls.push_back({[=](std::wstring& t) { return Parse(t, text, format, nullptr); }});
        }
    return calls;
}

// The flags are set while other threads read them: each site may report once
// on every thread that reaches it before its flag is set, never more.
TEST(TimeConversionConcurrency, SitesFallSilentWhileManyThreadsFormatAndParse) {
    std::mutex mutex;
    std::map<std::string, int> reportsBySite;
    bool silence = false;
    vantrel::debug::SetAssertHandler([&](const vantrel::debug::AssertReport& r, bool& outSilence) {
        std::lock_guard lock(mutex);
        ++reportsBySite[std::string(r.mFunction) + ":" + std::to_string(r.mLine)];
        outSilence = silence;
        return false;
    });

    const std::vector<Call> calls = Calls();
    // The answers, taken before the threads start and without silencing.
    std::vector<std::pair<bool, std::wstring>> expected(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i)
        expected[i].first = calls[i].run(expected[i].second);
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(reportsBySite.size(), 6u) << "every site reports";
        reportsBySite.clear();
        silence = true;
    }

    std::atomic<int> mismatches{0};
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round)
                for (std::size_t k = 0; k < calls.size(); ++k) {
                    const std::size_t i = (k + static_cast<std::size_t>(t) * 7) % calls.size();
                    std::wstring text;
                    if (calls[i].run(text) != expected[i].first || text != expected[i].second)
                        mismatches.fetch_add(1);
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    vantrel::debug::SetAssertHandler({});
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(reportsBySite.size(), 6u);
    for (const auto& [site, reports] : reportsBySite) {
        EXPECT_GE(reports, 1) << site;
        EXPECT_LE(reports, kThreads) << site << " reported again after it was silenced";
    }
}

} // namespace
