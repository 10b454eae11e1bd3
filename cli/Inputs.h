#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Timecode/Result.h"

namespace tavro::cli {

// Exit statuses, one table for every subcommand.
inline constexpr int kExitOk = 0;
// An input was refused or holds no answer, whether given as an argument, on standard input or as a file.
inline constexpr int kExitRefused = 1;
// Usage only: an unknown subcommand or option, a missing argument, a setting that cannot be used.
inline constexpr int kExitUsage = 2;
// Reading standard input or writing standard output or an output file failed at the system.
inline constexpr int kExitInputOutput = 3;

// Why an input got no answer: a printable message (input quoted with Quoted),
// and whether a setting is what no input can pass (a display that has no
// strict reading, a rounding where no frame is chosen), which is a usage error.
struct Refusal {
    std::string message;
    bool unusableSetting = false;
};

// Answers one input by appending its result to output; on failure it fills
// the refusal and returns false.
using Answer = std::function<bool(std::string_view input, std::string& output, Refusal& refusal)>;

// Fills the refusal from the interface's error and returns false.
bool Refuse(const timecode::Error& error, Refusal& refusal);

// Answers each input, one result line per input; a failed input gets an
// empty line, so that results stay aligned with inputs, and a message on
// stderr. With no inputs, or the single input "-", the inputs are the lines
// of standard input (batch mode); when standard input is a terminal each
// line is answered as it is entered.
// Returns the exit status: kExitOk when every input was answered, else
// kExitRefused; kExitUsage at the first refusal of a setting and
// kExitInputOutput when reading or writing failed, each of which ends the run.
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
