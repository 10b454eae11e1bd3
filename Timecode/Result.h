#pragma once

// One error type for every failure of the general interface: a code that a
// program can switch on, a message that a person can read, and the text
// that was refused. Nothing in this library throws for bad input; a Result
// carries either the value or the Error.

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "Timecode/Export.h"

namespace tavro::timecode {

enum class ErrorCode : int {
    // Text
    kEmptyText = 1,        // nothing but blanks where a value was expected
    kStrayCharacter,       // a character that no form of the display has ("01:00:00:0x")
    kWrongFieldCount,      // "01:00:00" where hours, minutes, seconds and frames are needed
    kWrongSeparator,       // a drop-frame ";" at a rate without drop-frame, or mixed separators
    kFieldOutOfRange,      // frame 30 at 30 fps, second 60, beat 5 of a 4/4 bar, ...
    kNoSuchDropFrameLabel, // "00:01:00;00" at 29.97 drop-frame: the label is skipped
    kNotWholeNumber,       // "1.5" as a sample or frame count
    kOutOfRange,           // beyond the range of a 64-bit position
    // Settings
    kBadFrameRate,      // "abc", "0", "-24", "29.9" (neither whole nor 1000/1001 of a whole rate)
    kNoDropFrameAtRate, // drop-frame asked at a rate that is not a multiple of 30000/1001
    kBadSampleRate,     // 0 or negative samples per second
    kBadMeter,          // tempo, beats per bar, beat unit or ticks per beat unusable
    kBadSettings,       // any other option out of its range (decimals, display number)
    // Arithmetic
    kRateMismatch,   // two timecodes at different frame rates added or subtracted
    kNegativeResult, // a negative result where negatives are refused
    kBadExpression,  // calc text that is not a sum of terms
    // Notes and handlers
    kNoSuchNote,    // a frequency that is not positive, finite and below 28160 Hz
    kNoSuchHandler, // neither a native handler GUID nor a handler name
    // Audio and LTC
    kAudioFile,      // an audio file that cannot be opened, read or written
    kNoLtc,          // no LTC frame in the samples read
    kNotInRecording, // a sample or timecode outside every run of an LTC recording
    // Long calls
    kCancelled, // stopped by its progress callback
    // Ranges and edit decision lists
    kEmptyRange,     // a range operation that would leave no frame: a conversion, a clamp into an empty range
    kDisjointRanges, // the intersection or union of ranges that do not meet
    kBadEdl,         // a line of an edit decision list that is not one, or a list that cannot be written
    kFile,           // a file (not an audio file) that cannot be opened, read or written
};

// The text as every message quotes it: in single quotes, cut after 64 characters with "..." and its
// length in bytes, control characters (C0, DEL, C1), bidirectional overrides and bytes that are not
// UTF-8 written as escapes, so that a message is valid UTF-8 and cannot drive a terminal:
//   Quoted("01:00:00:0x") → "'01:00:00:0x'";  Quoted("\x1B[31m") → "'\x1B[31m'";
//   Quoted("\xFF") → "'\xFF'";  Quoted(std::string(200000, '7')) → "'7777...' (200000 bytes)"
TAVRO_TIMECODE_API std::string Quoted(std::string_view text);
// Any text made safe to print, unquoted: the escapes of Quoted, cut after `characters` characters
// with "..." (a backslash is left as it is, so a message that quotes text is not escaped twice).
TAVRO_TIMECODE_API std::string Escaped(std::string_view text, std::size_t characters);

// The code's name as every surface writes it, in capitals with underscores:
//   ErrorCodeName(ErrorCode::kFieldOutOfRange) → "FIELD_OUT_OF_RANGE"; a number that is no code → "".
TAVRO_TIMECODE_API std::string_view ErrorCodeName(ErrorCode code);

struct Error {
    ErrorCode code;
    // Names the offending text and the reason, without a program prefix:
    // "frame 30 does not exist at 30 fps (frames run 0 to 29)".
    std::string message;
    // The input that was refused, as given.
    std::string text;
    // The errno of the system call that failed (ENOENT, EACCES, ENOSPC, EFBIG, ...), or of the check
    // that stands for one (EEXIST for an existing file that is not to be replaced, EISDIR for a
    // directory where a file was named); 0 when the failure is not the system's.
    int errorNumber = 0;
};

// "FIELD_OUT_OF_RANGE", and for an Error its code's name and its message:
// "FIELD_OUT_OF_RANGE: '00:00:00:30': frame 30 does not exist at 30 fps (frames run 0 to 29)".
TAVRO_TIMECODE_API std::ostream& operator<<(std::ostream& out, ErrorCode code);
TAVRO_TIMECODE_API std::ostream& operator<<(std::ostream& out, const Error& error);

// Thrown only by Result::value() and Result::error() called on the wrong
// alternative: a programming error, never a consequence of input.
class BadResultAccess : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The value of a call or its Error. Example:
//   Result<FrameRate> rate = FrameRate::Parse("29.97df");
//   if (!rate) std::puts(rate.error().message.c_str());
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : mState(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : mState(std::in_place_index<1>, std::move(error)) {}

    // Whether the call gave a value: FrameRate::Parse("25").ok() → true.
    bool ok() const { return mState.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return ok() ? std::get<0>(mState) : throw BadResultAccess(error().message); }
    T& value() & { return ok() ? std::get<0>(mState) : throw BadResultAccess(error().message); }
    T&& value() && { return std::move(value()); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const {
        return !ok() ? std::get<1>(mState) : throw BadResultAccess("Result holds a value, not an error");
    }

private:
    std::variant<T, Error> mState;
};

// Success, or the Error of a call that has no value to give.
class [[nodiscard]] Status {
public:
    // Provided, not defaulted, so that a success is one flag stored, not
    // the whole of an Error's storage zeroed.
    Status() noexcept {}
    Status(Error error) : mError(std::move(error)) {}

    bool ok() const { return !mError.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return mError ? *mError : throw BadResultAccess("Status is ok, not an error"); }

private:
    // Empty on success, so that a successful call builds no strings.
    std::optional<Error> mError;
};

} // namespace tavro::timecode
