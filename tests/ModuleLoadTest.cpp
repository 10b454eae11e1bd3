// Loads and unloads libTavro.so the way a host does and watches what the
// library builds and destroys, through the core library's registry observer
// and through slots whose destruction shows that of their signal.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/InitializerRegistrar.h"
#include "Core/WideString.h"
#include "Core/testing/TestHooks.h"
#include "Utility/AppLifecycle.h"

using namespace tavro::utility;
namespace config = vantrel::config;

namespace {

using Log = std::vector<std::string>;

// Writes to the log when the last copy of the slot holding it is destroyed.
struct DestructionWitness {
    DestructionWitness(Log& inLog, std::string inEvent) : log(inLog), event(std::move(inEvent)) {}
    ~DestructionWitness() { log.push_back(event); }
    Log& log;
    std::string event;
};

// Notes how many blocks of the core allocator are live when the last copy of
// the slot holding it is destroyed.
struct LiveBlocksWitness {
    explicit LiveBlocksWitness(std::size_t& inLiveBlocks) : liveBlocks(inLiveBlocks) {}
    ~LiveBlocksWitness() { liveBlocks = vantrel::utility::LiveBlockCount(); }
    std::size_t& liveBlocks;
};

template <class Function>
Function Resolve(void* library, const char* mangledName) {
    void* symbol = dlsym(library, mangledName);
    EXPECT_NE(symbol, nullptr) << mangledName << ": " << dlerror();
    return reinterpret_cast<Function>(symbol);
}

class ModuleLoad : public ::testing::Test {
protected:
    void SetUp() override {
        config::SetRegistryObserver([this](config::RegistryEvent event, const config::RegistryEntry& entry) {
            mLog.push_back((event == config::RegistryEvent::kRegistered ? "registered " : "unregistered ") +
                           entry.mModuleName);
        });
    }
    void TearDown() override { config::SetRegistryObserver({}); }

    void* Load() {
        void* library = dlopen(TAVRO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library, nullptr) << dlerror();
        return library;
    }

    void WatchSignals(void* library) {
        auto activation = Resolve<AppActivatedSignal& (*)()>(library, "_ZN5tavro7utility21GetAppActivatedSignalEv");
        auto state = Resolve<AppStateSignal& (*)()>(library, "_ZN5tavro7utility17GetAppStateSignalEv");
        auto activationWitness = std::make_shared<DestructionWitness>(mLog, "activation signal destroyed");
        auto stateWitness = std::make_shared<DestructionWitness>(mLog, "state signal destroyed");
        activation().connect([witness = std::move(activationWitness)](bool) {});
        state().connect([witness = std::move(stateWitness)](AppState) {});
    }

    static bool StillLoaded() {
        void* library = dlopen(TAVRO_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
        if (library != nullptr)
            dlclose(library);
        return library != nullptr;
    }

    Log mLog;
};

TEST_F(ModuleLoad, RegistersTavroOnceWithFlagsTwoAndNothingElse) {
    void* library = Load();
    ASSERT_NE(library, nullptr);
    const auto entries = config::RegisteredInitializers();
    ASSERT_EQ(entries.size(), 1u);
    const config::RegistryEntry& entry = entries[0];
    EXPECT_EQ(entry.mModuleName, "Tavro");
    EXPECT_EQ(entry.mFlags, 2u);
    EXPECT_FALSE(entry.mInitialize);
    EXPECT_FALSE(entry.mStart);
    EXPECT_FALSE(entry.mTerminate);
    EXPECT_TRUE(entry.mDependencies.empty());
    EXPECT_EQ(entry.mEmptyDependencyPackets, 16u);

    auto isInitialized = Resolve<bool (*)()>(library, "_ZN5tavro7utility13IsInitializedEv");
    auto willTerminate = Resolve<bool (*)()>(library, "_ZN5tavro7utility13WillTerminateEv");
    EXPECT_FALSE(isInitialized());
    EXPECT_FALSE(willTerminate());
    dlclose(library);
}

TEST_F(ModuleLoad, UnloadDestroysSignalsBeforeTheRegistrarEveryTime) {
    for (int round = 0; round < 3; ++round) {
        mLog.clear();
        void* library = Load();
        ASSERT_NE(library, nullptr);
        WatchSignals(library);
        ASSERT_EQ(dlclose(library), 0);
        EXPECT_FALSE(StillLoaded()) << "round " << round;
        EXPECT_EQ(mLog, (Log{"registered Tavro", "state signal destroyed", "activation signal destroyed",
                             "unregistered Tavro"}))
            << "round " << round;
        EXPECT_TRUE(config::RegisteredInitializers().empty());
    }
}

TEST_F(ModuleLoad, StateStartsAtZeroOnEveryLoad) {
    for (int round = 0; round < 2; ++round) {
        void* library = Load();
        ASSERT_NE(library, nullptr);
        auto notify = Resolve<void (*)(AppState)>(library, "_ZN5tavro7utility21NotifyAppStateChangedENS0_8AppStateE");
        auto isInitialized = Resolve<bool (*)()>(library, "_ZN5tavro7utility13IsInitializedEv");
        EXPECT_FALSE(isInitialized()) << "round " << round;
        notify(kAppState_Initialized);
        EXPECT_TRUE(isInitialized());
        dlclose(library);
    }
}

TEST_F(ModuleLoad, HandlerNameMapsAreDestroyedBeforeTheSignals) {
    using vantrel::utility::WideString;
    using Translate = bool (*)(WideString, WideString&);
    const std::size_t liveBeforeLoad = vantrel::utility::LiveBlockCount();
    void* library = Load();
    ASSERT_NE(library, nullptr);
    // Both take (WideString, WideString&), which their mangled names spell out.
    const std::string parameters =
        "ENSt7__cxx1112basic_stringIwSt11char_traitsIwEN7vantrel7utility19SmallBlockAllocator12STLAllocatorIwEEEERSA_";
    auto toName =
        Resolve<Translate>(library, ("_ZN5tavro7utility36TranslateToHumanReadableMediaHandler" + parameters).c_str());
    auto fromName =
        Resolve<Translate>(library, ("_ZN5tavro7utility38TranslateFromHumanReadableMediaHandler" + parameters).c_str());
    ASSERT_NE(toName, nullptr);
    ASSERT_NE(fromName, nullptr);
    {
        WideString guid, name;
        ASSERT_TRUE(fromName(WideString(L"CodecWav"), guid));
        ASSERT_TRUE(toName(guid, name));
        EXPECT_EQ(name, WideString(L"CodecWav"));
    }
    ASSERT_GT(vantrel::utility::LiveBlockCount(), liveBeforeLoad) << "the two maps hold their names";

    std::size_t liveWhenStateSignalDies = SIZE_MAX;
    auto state = Resolve<AppStateSignal& (*)()>(library, "_ZN5tavro7utility17GetAppStateSignalEv");
    state().connect([witness = std::make_shared<LiveBlocksWitness>(liveWhenStateSignalDies)](AppState) {});
    ASSERT_EQ(dlclose(library), 0);
    EXPECT_FALSE(StillLoaded());
    // The state signal is the first of the load-time objects to go; both maps
    // were freed before it.
    EXPECT_EQ(liveWhenStateSignalDies, liveBeforeLoad);
}

} // namespace
