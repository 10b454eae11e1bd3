/*
 * Runs a command's answer function over its arguments or over the lines of standard input, and
 * turns the outcome into an exit status. AnswerEach gathers results and messages in one Output,
 * which buffers both streams, so a failed write may show up later than the line that caused it and
 * is checked for after each input and at the final flush. Commands hand library errors to Refuse,
 * whose verdict on the error code decides whether the run goes on or stops.
 */
#include "Inputs.h"

#include <unistd.h>

#include <charconv>
#include <cstring>

#include "LineIO.h"
#include "Quoting.h"

namespace tavro::cli {

namespace {

// The result of Flush is not needed, as the status reports an input or output failure either way.
int InputOutputError(Output& out, const char* what, int errorNumber) {
    out.Error(std::string(what) + ": " + std::strerror(errorNumber));
    out.Flush();
    return kExitInputOutput;
}

int WritingFailed(Output& out) { return InputOutputError(out, "writing standard output", out.WriteErrorNumber()); }

} // namespace

int AnswerEach(const std::vector<std::string>& inputs, const Answer& answer) {
    // A "-" stands for standard input when it is the sole argument; next to others it goes to
    // answer like any input.
    const bool batch = inputs.empty() || (inputs.size() == 1 && inputs[0] == "-");
    Output out(STDOUT_FILENO, STDERR_FILENO, batch && ::isatty(STDIN_FILENO) == 1);
    Refusal refusal;
    std::string message;
    bool failed = false;
    // Line number 0 marks an argument, whose message gets no "line N: " in front.
    auto fail = [&](std::size_t lineNumber, std::string_view why) {
        message.clear();
        if (lineNumber != 0) {
            message += "line ";
            message += std::to_string(lineNumber);
            message += ": ";
        }
        message += why;
        out.Error(message);
        failed = true;
    };
    // False when a setting was refused, which ends the run.
    auto answerOne = [&](std::string_view input, std::size_t lineNumber) {
        std::string& text = out.Text();
        // The text buffer still holds earlier results that have not been flushed, so a refused
        // input is cut back to this point and not to empty.
        const std::size_t start = text.size();
        refusal = {};
        if (!answer(input, text, refusal)) {
            text.resize(start);
            // A refused setting is reported without a line number and without an empty result
            // line, since no input is at fault.
            if (refusal.unusableSetting) {
                out.Error(refusal.message);
                return false;
            }
            fail(lineNumber, refusal.message);
        }
        out.EndLine();
        return true;
    };

    if (!batch) {
        for (const std::string& input : inputs) {
            const bool usable = answerOne(input, 0);
            if (out.Failed())
                return WritingFailed(out);
            if (!usable)
                return !out.Flush() ? WritingFailed(out) : kExitUsage;
        }
        // A failed write outranks a refused input, which outranks success.
        return !out.Flush() ? WritingFailed(out) : failed ? kExitRefused : kExitOk;
    }
    LineReader lines(STDIN_FILENO);
    std::string_view line;
    for (std::size_t number = 1;; ++number) {
        const LineReader::Got got = lines.Next(line);
        if (got == LineReader::Got::kEnd)
            break;
        if (got == LineReader::Got::kError) {
            // Answers already gathered go out before the read error is reported, and a failure to
            // write them is reported instead of it.
            if (!out.Flush())
                return WritingFailed(out);
            return InputOutputError(out, "reading standard input", lines.ErrorNumber());
        }
        if (got == LineReader::Got::kTooLong) {
            fail(number, QuotedStart(line) + " is " + std::to_string(lines.TooLongLength()) +
                             " bytes long, more than the longest line read (" + std::to_string(kLongestLine) +
                             " bytes)");
            // A line that is too long counts as refused, so it gets its empty result line and the
            // run continues.
            out.EndLine();
        } else if (!answerOne(line, number)) {
            return !out.Flush() ? WritingFailed(out) : kExitUsage;
        }
        if (out.Failed())
            return WritingFailed(out);
    }
    return !out.Flush() ? WritingFailed(out) : failed ? kExitRefused : kExitOk;
}

int WriteOut(std::string_view text) {
    Output out(STDOUT_FILENO, STDERR_FILENO, false);
    out.Text() += text;
    return out.Flush() ? kExitOk : WritingFailed(out);
}

std::string Describe(const timecode::Error& error) { return Printable(error.message); }

bool Refuse(const timecode::Error& error, Refusal& refusal) {
    using timecode::ErrorCode;
    refusal.message = Describe(error);
    // These codes blame a setting that each further input would meet as well; other codes refuse
    // this input alone.
    refusal.unusableSetting = error.code == ErrorCode::kBadSettings || error.code == ErrorCode::kBadFrameRate ||
                              error.code == ErrorCode::kNoDropFrameAtRate || error.code == ErrorCode::kBadSampleRate ||
                              error.code == ErrorCode::kBadMeter;
    return false;
}

void AppendNumber(std::string& output, std::int64_t number) {
    // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot fail
    // here.
    char digits[24];
    output.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

int UsageError(const std::string& message) {
    Output out(STDOUT_FILENO, STDERR_FILENO, false);
    out.Error(message);
    out.Flush();
    return kExitUsage;
}

} // namespace tavro::cli
