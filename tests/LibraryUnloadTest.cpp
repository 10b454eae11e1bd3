// libvantrel.so and libTavro.so as installed go away when their last user
// closes them, as a host that unloads its plug-ins needs: neither exports a
// weak or GNU-unique symbol that would pin it in the process. Their
// interfaces are found under the libraries' version nodes.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

namespace {

constexpr int kLoads = 100;

bool IsLoaded(const char* inBaseName) {
    struct Search {
        const char* name;
        bool found;
    } search{inBaseName, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const char* slash = std::strrchr(info->dlpi_name, '/');
            const char* base = slash != nullptr ? slash + 1 : info->dlpi_name;
            s->found = s->found || std::strncmp(base, s->name, std::strlen(s->name)) == 0;
            return 0;
        },
        &search);
    return search.found;
}

TEST(LibraryUnload, CoreLibraryUnloadsWhenClosed) {
    ASSERT_FALSE(IsLoaded("libvantrel.so"));
    for (int load = 0; load < kLoads; ++load) {
        void* core = dlopen(VANTREL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(core, nullptr) << dlerror();
        auto threadId =
            reinterpret_cast<unsigned (*)()>(dlvsym(core, "_ZN7vantrel7threads18GetCurrentThreadIDEv", "VANTREL_1"));
        ASSERT_NE(threadId, nullptr) << dlerror();
        EXPECT_NE(threadId(), 0u);
        ASSERT_EQ(dlclose(core), 0);
        ASSERT_FALSE(IsLoaded("libvantrel.so")) << "load " << load;
    }
}

TEST(LibraryUnload, TavroUnloadsAndTakesTheCoreLibraryWithIt) {
    for (int load = 0; load < kLoads; ++load) {
        void* library = dlopen(TAVRO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        ASSERT_TRUE(IsLoaded("libvantrel.so"));
        auto notify = reinterpret_cast<void (*)(int)>(
            dlvsym(library, "_ZN5tavro7utility21NotifyAppStateChangedENS0_8AppStateE", "TAVRO_1"));
        auto isInitialized =
            reinterpret_cast<bool (*)()>(dlvsym(library, "_ZN5tavro7utility13IsInitializedEv", "TAVRO_1"));
        ASSERT_TRUE(notify && isInitialized) << dlerror();
        notify(1);
        EXPECT_TRUE(isInitialized());
        ASSERT_EQ(dlclose(library), 0);
        ASSERT_FALSE(IsLoaded("libTavro.so")) << "load " << load;
        ASSERT_FALSE(IsLoaded("libvantrel.so")) << "load " << load;
    }
}

} // namespace
