#pragma once

#include <cstddef>
#include <sstream>
#include <string>

#include "Core/SmallBlockAllocator.h"
#include "Core/VantrelExport.h"

namespace vantrel::utility {

// Text of the interface: UTF-16 code units, one per element, stored through the
// small-block allocator.
using WideString = std::basic_string<wchar_t, std::char_traits<wchar_t>, SmallBlockAllocator::STLAllocator<wchar_t>>;

// One UTF-16 unit per byte; only ASCII may be passed.
VANTREL_API WideString AsciiToUTF16(const char* inText, std::size_t inLength);

} // namespace vantrel::utility

namespace vantrel {

// Wide output stream whose numbers never depend on the process's global
// locale: "." as decimal point and no digit grouping.
class oUTF16StringStream : public std::basic_ostringstream<wchar_t, std::char_traits<wchar_t>,
                                                           utility::SmallBlockAllocator::STLAllocator<wchar_t>> {
public:
    oUTF16StringStream() { imbue(std::locale::classic()); }
};

} // namespace vantrel
