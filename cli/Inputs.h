#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::cli {

// Answers one input by appending its result to ioOutput; on failure it
// describes the problem in ioError and returns false.
using Answer = std::function<bool(std::string_view inInput, std::string& ioOutput, std::string& ioError)>;

// Answers each input, one result line per input; a failed input gets an
// empty line, so that results stay aligned with inputs, and a message on
// stderr. With no inputs, or the single input "-", the inputs are the lines
// of standard input (batch mode).
// Returns the exit status: 0 when every input was answered, else 1 in batch
// mode and 2 for inputs given as arguments.
int AnswerEach(const std::vector<std::string>& inInputs, const Answer& inAnswer);

// Reports a usage problem and returns the usage exit status 2.
int UsageError(const std::string& inMessage);

} // namespace tavro::cli
