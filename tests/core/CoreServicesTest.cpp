/*
 * Exercises the core services through their public calls and test hooks. Much of what they use is
 * process-wide: the global locale, the localizer, the assert handler, the trace sink and the
 * registry observer. A test that installs one of these removes it before it ends, because the
 * hooks refer to locals of the test and later tests expect the defaults. Trace categories are not
 * reset, so the test that expects tracing to be off must run before the one that enables
 * categories.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <locale>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Core/Debug.h"
#include "Core/InitializerRegistrar.h"
#include "Core/Localizer.h"
#include "Core/SmallBlockAllocator.h"
#include "Core/Threads.h"
#include "Core/WideString.h"
#include "Core/testing/TestHooks.h"

using namespace vantrel;
using utility::WideString;

namespace {

// Written for both character types because narrow and wide streams look up separate facets. The
// grouping string holds the byte value 3, not the digit, and its last group size repeats: 1234567
// becomes 1'234'567.
template <class Char>
struct GroupingPunct : std::numpunct<Char> {
    Char do_decimal_point() const override { return Char(','); }
    Char do_thousands_sep() const override { return Char('\''); }
    std::string do_grouping() const override { return "\3"; }
};

// Installs a global locale that groups digits and uses "," as decimal point,
// as a host running in a European locale may.
class GroupingGlobalLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // The inner locale adds the char facet to the classic one and the outer adds the wchar_t
        // facet. The locales own the facets by reference count, so nothing here deletes them.
        std::locale grouping(std::locale(std::locale::classic(), new GroupingPunct<char>), new GroupingPunct<wchar_t>);
        // The call returns the locale it replaces. TearDown puts that back, since streams built
        // later in the process would otherwise group digits too.
        mPrevious = std::locale::global(grouping);
    }
    void TearDown() override { std::locale::global(mPrevious); }

    std::locale mPrevious;
};

TEST_F(GroupingGlobalLocale, StreamWritesPlainDigitsAndPoint) {
    std::wostringstream plain;
    plain << 1234567;
    // Proves that the fixture took effect; without it the check on oUTF16StringStream could pass
    // under an ordinary locale.
    ASSERT_EQ(plain.str(), L"1'234'567") << "the global locale should group a plain stream";

    oUTF16StringStream stream;
    // 3.6e6 has exponent 6, which reaches the default precision of 6, so the stream switches to
    // scientific form. 4294967295 is the largest 32-bit unsigned value and would show as -1 if
    // taken for signed.
    stream << 1234567 << L' ' << -2.5 << L' ' << 3.6e6 << L' ' << 4294967295u;
    EXPECT_EQ(stream.str(), WideString(L"1234567 -2.5 3.6e+06 4294967295"));
}

TEST(AsciiToUTF16, OneUnitPerByte) {
    EXPECT_EQ(utility::AsciiToUTF16(":", 1), WideString(L":"));
    // The length decides, not the zero byte: all four units must arrive. The expected string needs
    // its explicit 4 for the same reason.
    EXPECT_EQ(utility::AsciiToUTF16("ab\0c", 4), WideString(L"ab\0c", 4));
    EXPECT_TRUE(utility::AsciiToUTF16("", 0).empty());
}

TEST(Localizer, DefaultAnswersTheTextAfterTheEqualsSign) {
    const config::Localizer* localizer = config::Localizer::Get();
    ASSERT_NE(localizer, nullptr);
    EXPECT_EQ(localizer->GetLocalizedString("$$$/tavro/MusicalNotes/B=B"), WideString(L"B"));
    // Only the first "=" ends the key, so a default text may itself contain one.
    EXPECT_EQ(localizer->GetLocalizedString("$$$/a/b=x=y"), WideString(L"x=y"));
    EXPECT_EQ(localizer->GetLocalizedString("no default"), WideString(L"no default"));
}

TEST(Localizer, InstalledTranslationsReplaceTheDefault) {
    // Overrides a single key and passes the others to the base class, which is how C still comes
    // out as "C" below.
    struct German : config::Localizer {
        WideString GetLocalizedString(const char* key) const override {
            return std::string(key) == "$$$/tavro/MusicalNotes/B=B" ? WideString(L"H")
                                                                    : config::Localizer::GetLocalizedString(key);
        }
    } german;
    config::Localizer::Install(&german);
    EXPECT_EQ(config::Localizer::Get(), &german);
    EXPECT_EQ(config::Localizer::Get()->GetLocalizedString("$$$/tavro/MusicalNotes/B=B"), WideString(L"H"));
    EXPECT_EQ(config::Localizer::Get()->GetLocalizedString("$$$/tavro/MusicalNotes/C=C"), WideString(L"C"));
    // Get() hands out the address of german itself, so it must be uninstalled before this local
    // object goes away. Passing nullptr brings the default back.
    config::Localizer::Install(nullptr);
    EXPECT_EQ(config::Localizer::Get()->GetLocalizedString("$$$/tavro/MusicalNotes/B=B"), WideString(L"B"));
}

TEST(AssertDialog, DefaultWritesToStderrAndDoesNotBreak) {
    bool silence = false;
    ::testing::internal::CaptureStderr();
    // The last argument allows the dialog. With no handler installed the text goes to stderr, and
    // false tells the caller not to break.
    EXPECT_FALSE(debug::BreakAfterAssertDialog(silence, "x != 0", "programmer error!\r\n", "File", 7, "f", true));
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("x != 0"), std::string::npos) << report;
    EXPECT_NE(report.find("programmer error!"), std::string::npos) << report;
    EXPECT_FALSE(silence);
}

TEST(AssertDialog, InstalledHandlerSeesTheReportAndMaySilenceTheSite) {
    std::vector<std::string> seen;
    // The handler's return value becomes the answer of BreakAfterAssertDialog, and what it writes
    // to outSilence reaches the caller's flag. Both are set to true so that neither can be
    // mistaken for the default outcome.
    debug::SetAssertHandler([&](const debug::AssertReport& r, bool& outSilence) {
        seen.push_back(std::string(r.mExpression) + "|" + r.mMessage + "|" + r.mFile + "|" + std::to_string(r.mLine) +
                       "|" + r.mFunction);
        outSilence = true;
        return true;
    });
    bool silence = false;
    EXPECT_TRUE(debug::BreakAfterAssertDialog(silence, "e", "m", "F", 3, "g", true));
    EXPECT_TRUE(silence);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "e|m|F|3|g");
    debug::SetAssertHandler({});
}

TEST(AssertDialog, WithoutTheDialogTheReportIsWrittenAndTheCallerBreaks) {
    int handlerCalls = 0;
    // This handler would silence the site and answer false. The opposite results below, together
    // with the zero call count, show that passing false as the last argument bypasses it.
    debug::SetAssertHandler([&](const debug::AssertReport&, bool& outSilence) {
        ++handlerCalls;
        outSilence = true;
        return false;
    });
    bool silence = false;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(debug::BreakAfterAssertDialog(silence, "n > 0", "programmer error!\r\n", "File", 9, "h", false));
    const std::string report = ::testing::internal::GetCapturedStderr();
    debug::SetAssertHandler({});
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_FALSE(silence);
    EXPECT_NE(report.find("File:9: h: assertion 'n > 0' failed: programmer error!"), std::string::npos) << report;
}

TEST(Trace, OffUntilACategoryIsEnabled) {
    EXPECT_FALSE(debug::TraceEnabled("Category", 1, true));
    EXPECT_FALSE(debug::TraceEnabled("Category", 1, false));
    // The counter is compared only for being different, so the test does not depend on how far one
    // change moves it.
    const int before = debug::TraceChangeCount();
    debug::DisableTrace("Category");
    EXPECT_NE(debug::TraceChangeCount(), before);
    EXPECT_FALSE(debug::TraceEnabled("Other", 1, true)) << "switching a category off leaves tracing off";
}

// A set category is traced up to and including its level, whatever the default says: at level 5, a
// 5 passes with default false and a 6 fails with default true. A category that was never set
// follows the default.
TEST(Trace, SetCategoriesAnswerByTheirLevelAndOthersByTheDefault) {
    debug::EnableTrace("Category", 5);
    debug::EnableTrace("Quiet", 0);
    debug::EnableTrace("Off", 9);
    // Disabling differs from never setting: "Off" answers false in the table even though the
    // default passed in is true.
    debug::DisableTrace("Off");
    static const struct {
        const char* category;
        int level;
        bool defaultAnswer;
        bool traced;
    } kCases[] = {
        {"Category", 5, false, true}, {"Category", 6, true, false}, {"Category", -1, false, true},
        {"Quiet", 0, false, true},    {"Quiet", 1, true, false},    {"Off", 1, true, false},
        {"Other", 1, true, true},     {"Other", 1, false, false},   {"", 100, true, true},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(debug::TraceEnabled(c.category, c.level, c.defaultAnswer), c.traced)
            << c.category << " at level " << c.level << ", default " << c.defaultAnswer;

    const int enabled = debug::TraceChangeCount();
    debug::DisableTrace("Category");
    EXPECT_NE(debug::TraceChangeCount(), enabled);
    // "Quiet" is still enabled here, so tracing as a whole is on and the false answer comes from
    // "Category" itself.
    EXPECT_FALSE(debug::TraceEnabled("Category", 5, true));
}

TEST(Trace, RecordsReachTheInstalledSink) {
    std::vector<std::string> records;
    // The sink receives a view, so the text is copied into a string before the call returns.
    debug::SetTraceSink([&](std::string_view record) { records.emplace_back(record); });
    debug::Trace("one\r\n", 5);
    debug::SetTraceSink({});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], "one\r\n");
}

TEST(Threads, IdIsStablePerThreadAndDistinctAcrossThreads) {
    const unsigned int mine = threads::GetCurrentThreadID();
    EXPECT_EQ(threads::GetCurrentThreadID(), mine);
    // Starts equal to mine, so the final check also fails if the thread never stores its id. The
    // join makes the write visible before it is read.
    unsigned int other = mine;
    std::thread([&] { other = threads::GetCurrentThreadID(); }).join();
    EXPECT_NE(other, mine);
}

// A forked child is a new process whose only thread has an id of its own.
TEST(Threads, ForkedChildGetsItsOwnId) {
    const unsigned int parent = threads::GetCurrentThreadID();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Both ids go through the pipe because the child's memory is separate from the parent's.
        // Checks made in the child would not reach this test's result.
        const unsigned int ids[2] = {threads::GetCurrentThreadID(), static_cast<unsigned int>(getpid())};
        // _exit skips exit handlers and stdio flushing, which would repeat output buffered before
        // the fork. The exit status tells the parent whether the write was complete.
        _exit(write(pipeFds[1], ids, sizeof ids) == sizeof ids ? 0 : 1);
    }
    // With the parent's write end closed, read returns 0 if the child dies before writing; left
    // open, it would block for ever.
    close(pipeFds[1]);
    unsigned int ids[2] = {};
    const ssize_t got = read(pipeFds[0], ids, sizeof ids);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof ids));
    EXPECT_NE(ids[0], parent);
    // On Linux the main thread of a process has a thread id equal to the process id, so an id
    // remembered from before the fork would fail here.
    EXPECT_EQ(ids[0], ids[1]) << "the child's main thread has the child's process id";
    EXPECT_EQ(ids[0], static_cast<unsigned int>(child));
}

TEST(InitializerRegistry, ListsARegistrarForItsLifetimeAndTellsTheObserver) {
    std::vector<std::string> events;
    // The observer turns events into "+name" and "-name", which lets one vector comparison check
    // both their order and their number.
    config::SetRegistryObserver([&](config::RegistryEvent event, const config::RegistryEntry& entry) {
        events.push_back((event == config::RegistryEvent::kRegistered ? "+" : "-") + entry.mModuleName);
    });
    {
        config::DependencyList dependencies{};
        // Fills a slot in the middle on purpose. The entry must list "Core" alone, without gaps,
        // and count the 15 unused slots separately.
        dependencies[3].mModuleName = "Core";
        const config::InitializerRegistrar registrar(
            "Sample", config::kInitializerContext_Module, [] { return true; }, {}, {}, dependencies);
        const auto entries = config::RegisteredInitializers();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].mModuleName, "Sample");
        EXPECT_EQ(entries[0].mFlags, config::kInitializerContext_Module);
        EXPECT_TRUE(entries[0].mInitialize);
        EXPECT_FALSE(entries[0].mStart);
        EXPECT_FALSE(entries[0].mTerminate);
        EXPECT_EQ(entries[0].mDependencies, std::vector<std::string>{"Core"});
        EXPECT_EQ(entries[0].mEmptyDependencyPackets, 15u);
    }
    // The registrar's destructor has run at the end of the block above, which is what removes the
    // entry and sends the second event.
    EXPECT_TRUE(config::RegisteredInitializers().empty());
    config::SetRegistryObserver({});
    EXPECT_EQ(events, (std::vector<std::string>{"+Sample", "-Sample"}));
}

TEST(SmallBlockAllocator, CountsBlocksAndFailsTheChosenAllocation) {
    using utility::SmallBlockAllocator;
    // Counts are taken relative to these starting values, since earlier code in the process may
    // already have allocated blocks.
    const std::size_t live = vantrel::utility::LiveBlockCount();
    const std::size_t count = vantrel::utility::AllocationCount();
    void* block = SmallBlockAllocator::Allocate(64);
    EXPECT_EQ(vantrel::utility::AllocationCount(), count + 1);
    EXPECT_EQ(vantrel::utility::LiveBlockCount(), live + 1);
    SmallBlockAllocator::Dispose(block, 64);
    EXPECT_EQ(vantrel::utility::LiveBlockCount(), live);

    // The count starts at the next call: the first allocation succeeds, the second throws, and the
    // third succeeds again, so the failure happens once. The failed call must leave no live block,
    // which is why two disposals bring the count back.
    vantrel::utility::FailAllocationAfter(2);
    void* first = SmallBlockAllocator::Allocate(8);
    EXPECT_THROW(SmallBlockAllocator::Allocate(8), std::bad_alloc);
    void* third = SmallBlockAllocator::Allocate(8);
    SmallBlockAllocator::Dispose(first, 8);
    SmallBlockAllocator::Dispose(third, 8);
    EXPECT_EQ(vantrel::utility::LiveBlockCount(), live);
}

} // namespace
