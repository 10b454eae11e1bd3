// The shared table of cases, answered by the tavro command: each case one run
// with its input as a line of standard input and its settings as options.
#include <string>
#include <vector>

#include "../CliRun.h"
#include "Cases.h"

namespace {

using conformance::Case;

// Refusals of a setting are usage errors; every other refusal is of the input.
bool IsSettingCode(std::string_view code) {
    return code == "BAD_FRAME_RATE" || code == "NO_DROP_FRAME_AT_RATE" || code == "BAD_SAMPLE_RATE" ||
           code == "BAD_METER" || code == "BAD_SETTINGS";
}

std::vector<std::string> Arguments(const Case& c) {
    std::vector<std::string> arguments;
    if (c.op == "diff")
        arguments = {"calc", "--diff"};
    else
        arguments = {c.op};
    for (const conformance::Setting& setting : c.settings) {
        arguments.push_back("--" + setting.name);
        if (setting.value)
            arguments.push_back(*setting.value);
    }
    return arguments;
}

class CommandConformance : public cli_test::Cli {};

TEST_F(CommandConformance, TheCommandAnswersEveryCase) {
    const std::vector<Case> cases = conformance::ReadCases();
    EXPECT_FALSE(cases.empty());
    for (const Case& c : cases) {
        if (c.op == "compare" || c.op == "identical" || c.op == "plus" || c.op == "rate")
            continue;
        const cli_test::Result result = Run(Arguments(c), c.input + "\n");
        const std::string where = conformance::Describe(c) + "\nstderr: " + result.err;
        if (!c.Refused()) {
            EXPECT_EQ(result.out, c.expect + "\n") << where;
            EXPECT_EQ(result.status, 0) << where;
            continue;
        }
        EXPECT_EQ(result.status, IsSettingCode(c.Code()) ? 2 : 1) << where;
        if (result.status == 1) {
            EXPECT_EQ(result.out, "\n") << where;
        }
        EXPECT_NE(result.err.find("tavro: error: "), std::string::npos) << where;
        if (!c.message.empty()) {
            EXPECT_NE(result.err.find(c.message), std::string::npos) << where << "\nlacks: " << c.message;
        }
    }
}

} // namespace
