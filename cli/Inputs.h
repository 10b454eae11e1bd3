#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Timecode/Result.h"

namespace tavro::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitSomeLineFailed = 1; // an input line of standard input was refused
inline constexpr int kExitUsage = 2;          // bad options, or an input given as an argument was refused
inline constexpr int kExitInputOutput = 3;    // reading standard input or writing standard output failed

// Answers one input by appending its result to output; on failure it puts
// a printable message (input quoted with Quoted) in error and returns false.
using Answer = std::function<bool(std::string_view input, std::string& output, std::string& error)>;

// Answers each input, one result line per input; a failed input gets an
// empty line, so that results stay aligned with inputs, and a message on
// stderr. With no inputs, or the single input "-", the inputs are the lines
// of standard input (batch mode); when standard input is a terminal each
// line is answered as it is entered.
// Returns the exit status: kExitOk when every input was answered, else
// kExitSomeLineFailed in batch mode and kExitUsage for inputs given as
// arguments; kExitInputOutput when reading or writing failed, which ends the run.
int AnswerEach(const std::vector<std::string>& inputs, const Answer& answer);

// Writes text to standard output: kExitOk, or kExitInputOutput with a message.
int WriteOut(std::string_view text);

// The interface's message for an error, made printable.
std::string Describe(const timecode::Error& error);

// Appends a whole number in decimal to output.
void AppendNumber(std::string& output, std::int64_t number);

// Reports a usage problem (a printable message) and returns kExitUsage.
int UsageError(const std::string& message);

} // namespace tavro::cli
