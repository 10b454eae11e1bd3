/*
 * Holds the localizer in force as an atomic pointer that Get and Install use without a lock; the
 * pointer is not owned.
 */
#include "Core/Localizer.h"

#include <atomic>
#include <cstring>

namespace vantrel::config {

namespace {
Localizer gDefaultLocalizer;
std::atomic<Localizer*> gInstalled{nullptr};
} // namespace

Localizer* Localizer::Get() {
    Localizer* installed = gInstalled.load(std::memory_order_acquire);
    return installed != nullptr ? installed : &gDefaultLocalizer;
}

void Localizer::Install(Localizer* inLocalizer) { gInstalled.store(inLocalizer, std::memory_order_release); }

Localizer::~Localizer() = default;

utility::WideString Localizer::GetLocalizedString(const char* inKey) const {
    // "$$$/Menu/Open=Open" gives "Open". Without "=" the whole key is returned, and with nothing
    // after it, empty text.
    const char* defaultText = std::strchr(inKey, '=');
    defaultText = defaultText != nullptr ? defaultText + 1 : inKey;
    return utility::AsciiToUTF16(defaultText, std::strlen(defaultText));
}

} // namespace vantrel::config
