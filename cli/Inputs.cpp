#include "Inputs.h"

#include <cstdio>

#include "LineIO.h"

namespace tavro::cli {

namespace {

void ReportFailure(std::size_t lineNumber, const std::string& error) {
    if (lineNumber != 0)
        std::fprintf(stderr, "tavro: error: line %zu: %s\n", lineNumber, error.c_str());
    else
        std::fprintf(stderr, "tavro: error: %s\n", error.c_str());
}

} // namespace

int AnswerEach(const std::vector<std::string>& inInputs, const Answer& inAnswer) {
    OutputBuffer out(stdout);
    std::string error;
    bool failed = false;
    auto answerOne = [&](std::string_view input, std::size_t lineNumber) {
        std::string& text = out.Text();
        const std::size_t start = text.size();
        error.clear();
        if (!inAnswer(input, text, error)) {
            text.resize(start);
            out.Flush();
            ReportFailure(lineNumber, error);
            failed = true;
        }
        out.EndLine();
    };

    const bool batch = inInputs.empty() || (inInputs.size() == 1 && inInputs[0] == "-");
    if (!batch) {
        for (const std::string& input : inInputs)
            answerOne(input, 0);
        return failed ? 2 : 0;
    }
    LineReader lines(stdin);
    std::string_view line;
    for (std::size_t number = 1; lines.Next(line); ++number)
        answerOne(line, number);
    return failed ? 1 : 0;
}

int UsageError(const std::string& inMessage) {
    std::fprintf(stderr, "tavro: error: %s\n", inMessage.c_str());
    return 2;
}

} // namespace tavro::cli
