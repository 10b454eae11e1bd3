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
#include "Timecode/Timecode.h"
#include "Timecode/private/Labels.h"

namespace tavro::timecode::detail {

// Display text on the stack, in the shape the time core's writers fill (a
// contiguous string of char that is resized once or assigned once), for
// texts that are compared and dropped. Every display's text is shorter.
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

// The tail of a std::string from a fixed point on, in the shape of a string
// that the core's writers fill: what they write is appended to the string
// in place, using its capacity, and a writer that fails leaves it as it was.
class AppendingText {
public:
    using value_type = char;

    explicit AppendingText(std::string& out) : mOut(out), mBase(out.size()) {}

    char* data() { return mOut.data() + mBase; }
    std::size_t size() const { return mOut.size() - mBase; }
    void resize(std::size_t length) { mOut.resize(mBase + length); }
    void clear() { mOut.resize(mBase); }
    void assign(const char* chars, std::size_t length) { mOut.replace(mBase, std::string::npos, chars, length); }
    void assign(std::size_t count, char c) {
        mOut.resize(mBase);
        mOut.append(count, c);
    }

private:
    std::string& mOut;
    std::size_t mBase;
};

// countingRate: the rate at which the display counts frames (see DisplayFormat).
Result<std::int64_t> ReadStrict(std::string_view text, const DisplaySettings& settings, const FrameRate& countingRate);
Result<std::int64_t> ReadLenient(std::string_view text, const DisplaySettings& settings);

// The displays whose text is a frame: timecode, frame counts, feet+frames
// (the compact display's hundredths are a place within a frame).
constexpr bool IsFrameDisplay(Display display) {
    switch (display) {
    case Display::kSmpte:
    case Display::kSmpteFractional:
    case Display::kSmpteDropFrame:
    case Display::kFrames:
    case Display::kFramesDropFrame:
    case Display::kFeetAndFrames:
        return true;
    default:
        return false;
    }
}

// The signed frame count of a frame display's text, read strictly.
Result<SignedCount> ReadFrameCountStrictly(std::string_view text, const DisplaySettings& settings,
                                           const FrameRate& countingRate);

// The frame that a frame display's text names, at the rate the display
// counts at: strictly, or as the host's field reader reads it (a fraction of
// a frame dropped).
Result<Timecode> ReadFrame(std::string_view text, const DisplayFormat& format, Reading reading);

// The text of a frame in a frame display that counts at the frame's rate:
// the display's text of the frame's first sample, written from the frame
// itself, with no sample rate in it.
std::string FrameText(const Timecode& frame, const DisplaySettings& settings);

} // namespace tavro::timecode::detail
