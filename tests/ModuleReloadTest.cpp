// Loads and unloads libTavro.so a thousand times in one process, each time
// with both handler-name maps built and slots connected to both signals, as
// a host that reloads its plug-ins does. Under AddressSanitizer (the asan
// preset, with leak checking) this shows that no load leaves memory behind.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/InitializerRegistrar.h"
#include "Core/WideString.h"
#include "Core/testing/TestHooks.h"
#include "Utility/AppLifecycle.h"

using namespace tavro::utility;
using vantrel::utility::WideString;

namespace {

constexpr int kLoads = 1000;

// Counts the destructions of the slots that hold it.
struct SlotWitness {
    explicit SlotWitness(int& inDestroyed) : destroyed(inDestroyed) {}
    ~SlotWitness() { ++destroyed; }
    int& destroyed;
};

template <class Function>
Function Resolve(void* library, const std::string& mangledName) {
    return reinterpret_cast<Function>(dlsym(library, mangledName.c_str()));
}

bool StillLoaded() {
    void* library = dlopen(TAVRO_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr)
        dlclose(library);
    return library != nullptr;
}

TEST(ModuleReload, AThousandLoadsLeaveNothingBehind) {
    using Translate = bool (*)(WideString, WideString&);
    const std::string parameters =
        "ENSt7__cxx1112basic_stringIwSt11char_traitsIwEN7vantrel7utility19SmallBlockAllocator12STLAllocatorIwEEEERSA_";
    const std::size_t liveBefore = vantrel::utility::LiveBlockCount();
    int slotsDestroyed = 0;
    int stateDeliveries = 0;
    for (int load = 0; load < kLoads; ++load) {
        void* library = dlopen(TAVRO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        ASSERT_EQ(vantrel::config::RegisteredInitializers().size(), 1u) << "load " << load;
        auto toName =
            Resolve<Translate>(library, "_ZN5tavro7utility36TranslateToHumanReadableMediaHandler" + parameters);
        auto fromName =
            Resolve<Translate>(library, "_ZN5tavro7utility38TranslateFromHumanReadableMediaHandler" + parameters);
        auto activation = Resolve<AppActivatedSignal& (*)()>(library, "_ZN5tavro7utility21GetAppActivatedSignalEv");
        auto state = Resolve<AppStateSignal& (*)()>(library, "_ZN5tavro7utility17GetAppStateSignalEv");
        auto notify = Resolve<void (*)(AppState)>(library, "_ZN5tavro7utility21NotifyAppStateChangedENS0_8AppStateE");
        ASSERT_TRUE(toName && fromName && activation && state && notify) << dlerror();
        {
            WideString guid, name;
            ASSERT_TRUE(fromName(WideString(L"CodecWav"), guid));
            ASSERT_TRUE(toName(guid, name));
            ASSERT_EQ(name, WideString(L"CodecWav"));
        }
        activation().connect([witness = std::make_shared<SlotWitness>(slotsDestroyed)](bool) {});
        state().connect([witness = std::make_shared<SlotWitness>(slotsDestroyed), &stateDeliveries](AppState) {
            ++stateDeliveries;
        });
        notify(kAppState_EventLoopRunning);

        ASSERT_EQ(dlclose(library), 0);
        ASSERT_FALSE(StillLoaded()) << "load " << load;
        ASSERT_TRUE(vantrel::config::RegisteredInitializers().empty()) << "load " << load;
        ASSERT_EQ(slotsDestroyed, 2 * (load + 1)) << "both signals destroyed their slots";
        ASSERT_EQ(vantrel::utility::LiveBlockCount(), liveBefore) << "load " << load;
    }
    EXPECT_EQ(stateDeliveries, kLoads);
}

} // namespace
