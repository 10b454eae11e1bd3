#pragma once

namespace tavro::utility::detail {

// Reports a violated precondition through the core library's assertion
// dialog, and breaks into an attached debugger when the dialog asks for it.
// Each reporting site owns one process-wide flag, false at load; the core
// library sets it when the user silences the site, and from then on the site
// reports nothing. The caller returns its failure result afterwards.
void ReportPrecondition(bool& ioSiteSilenced, const char* inExpression, const char* inMessage, int inLine,
                        const char* inFunction);

} // namespace tavro::utility::detail
