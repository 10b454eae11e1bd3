// Text that is no GUID is the common case for a host that asks about every
// name in a project file. It must be turned away by its form, as cheaply as a
// GUID is read, not by an exception thrown and caught inside the library:
// this binary counts every exception the process allocates.
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

#include "Utility/MediaHandlers.h"

namespace {
std::atomic<int> gExceptionsThrown{0};
} // namespace

namespace __cxxabiv1 {
extern "C" void* __cxa_allocate_exception(std::size_t inSize) noexcept {
    using Allocate = void* (*)(std::size_t) noexcept;
    static const auto sAllocate = reinterpret_cast<Allocate>(dlsym(RTLD_NEXT, "__cxa_allocate_exception"));
    gExceptionsThrown.fetch_add(1, std::memory_order_relaxed);
    return sAllocate(inSize);
}
} // namespace __cxxabiv1

namespace {

using namespace tavro::utility;

TEST(HandlerMiss, TheCounterSeesExceptions) {
    const int before = gExceptionsThrown.load();
    EXPECT_THROW(vantrel::utility::Guid::StringToGUID(WideString(L"CodecWav")), std::invalid_argument);
    EXPECT_EQ(gExceptionsThrown.load(), before + 1);
}

TEST(HandlerMiss, TextThatIsNoGuidIsTurnedAwayWithoutAnException) {
    static const wchar_t* const kMisses[] = {
        L"CodecWav",
        L"",
        L"{90EA3263-EE0A-4ABA-9173-CF5CDB20F467}",
        L"90EA3263-EE0A-4ABA-9173-CF5CDB20F46",
        L"90EA3263-EE0A-4ABA-9173-CF5CDB20F46G",
        L"90EA3263EE0A-4ABA-9173-CF5CDB20F467-",
    };
    WideString name(L"kept");
    const int before = gExceptionsThrown.load();
    for (const wchar_t* text : kMisses)
        EXPECT_FALSE(TranslateToHumanReadableMediaHandler(WideString(text), name)) << "text \"" << text << "\"";
    EXPECT_TRUE(TranslateToHumanReadableMediaHandler(GetNativeHandlerID(kNativePluginIndex_CodecWav).AsString(), name));
    EXPECT_EQ(name, WideString(L"CodecWav"));
    EXPECT_EQ(gExceptionsThrown.load(), before);
}

} // namespace
