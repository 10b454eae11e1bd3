#pragma once

// What the display functions share: the checked settings go to a writer and
// to the two readers of each display.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Timecode/Display.h"
#include "Timecode/Result.h"

namespace tavro::timecode::detail {

// Display text on the stack, in the shape the time core's writers fill (a
// contiguous string of char that is resized once or assigned once), so that
// AppendTo allocates nothing of its own. Every display's text is shorter.
class StackText {
public:
    using value_type = char;
    static constexpr std::size_t kCapacity = 128;

    char* data() { return mChars; }
    const char* data() const { return mChars; }
    std::size_t size() const { return mLength; }
    // invariant: the writers ask for at most kCapacity characters.
    void resize(std::size_t length) { mLength = length; }
    void clear() { mLength = 0; }
    void assign(const char* chars, std::size_t length) {
        std::memcpy(mChars, chars, length);
        mLength = length;
    }
    void assign(std::size_t count, char c) {
        std::memset(mChars, c, count);
        mLength = count;
    }
    std::string_view view() const { return {mChars, mLength}; }

private:
    char mChars[kCapacity];
    std::size_t mLength = 0;
};

// The display's text of a position, replacing out's content. settings are
// checked. Fails only where the display has no text for the position.
Status WriteDisplayText(std::string& out, std::int64_t samples, const DisplaySettings& settings);
Status WriteDisplayText(StackText& out, std::int64_t samples, const DisplaySettings& settings);

Result<std::int64_t> ReadStrict(std::string_view text, const DisplaySettings& settings);
Result<std::int64_t> ReadLenient(std::string_view text, const DisplaySettings& settings);

} // namespace tavro::timecode::detail
