/*
 * Widens text one byte to one wide character, decoding nothing.
 */
#include "Core/WideString.h"

namespace vantrel::utility {

WideString AsciiToUTF16(const char* inText, std::size_t inLength) {
    WideString text(inLength, L'\0');
    // Without the unsigned step, byte 0xE9 would sign-extend where char is signed, not give
    // 0x00E9.
    for (std::size_t i = 0; i < inLength; ++i)
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(inText[i]));
    return text;
}

} // namespace vantrel::utility
