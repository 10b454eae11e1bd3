#pragma once

#include <string>

#include "Utility/TimeConversionUtils.h"

// gtest prints std::wstring readably; the library's string has its own
// allocator.
inline std::wstring Text(const tavro::utility::WideString& inText) { return {inText.begin(), inText.end()}; }
