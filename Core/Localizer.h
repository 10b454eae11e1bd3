#pragma once

#include "Core/VantrelExport.h"
#include "Core/WideString.h"

namespace vantrel::config {

// Translates narrow keys of the form "$$$/path/Name=Default" into the user's
// language. The default localizer answers the text after the first "=".
class VANTREL_API Localizer {
public:
    // The localizer in force: the installed one, or the default.
    static Localizer* Get();
    // Installs a host's (or test's) localizer; nullptr restores the default.
    // The localizer must outlive its installation.
    static void Install(Localizer* inLocalizer);

    virtual ~Localizer();
    virtual utility::WideString GetLocalizedString(const char* inKey) const;
};

} // namespace vantrel::config
