// Runs the built tavro binary with argument lists and standard input, and
// checks its standard output, standard error and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Utility/MediaHandlers.h"

namespace {

struct Result {
    std::string out;
    std::string err;
    int status;
};

std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string errPattern;  // regular expression searched in stderr; empty: stderr must be empty
    int status;
};

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavro-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    Result Run(const std::vector<std::string>& arguments, const std::string& input = "") {
        std::ofstream(mDir + "/in", std::ios::binary) << input;
        std::string command = Quote(TAVRO_CLI_PATH);
        for (const std::string& argument : arguments) {
            command += ' ';
            command += Quote(argument);
        }
        static const std::pair<const char*, const char*> kRedirects[] = {{" <", "/in"}, {" >", "/out"}, {" 2>", "/err"}};
        for (const auto& [redirect, file] : kRedirects) {
            command += redirect;
            command += Quote(mDir + file);
        }
        const int raw = std::system(command.c_str());
        return {ReadFile(mDir + "/out"), ReadFile(mDir + "/err"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
    }

    void Check(const Case& c) {
        std::string label;
        for (const std::string& argument : c.arguments) {
            label += argument;
            label += ' ';
        }
        const Result result = Run(c.arguments, c.input);
        EXPECT_EQ(result.status, c.status) << label << "\nstderr: " << result.err;
        EXPECT_EQ(result.out, c.out) << label;
        if (c.errPattern.empty())
            EXPECT_EQ(result.err, "") << label;
        else
            EXPECT_TRUE(std::regex_search(result.err, std::regex(c.errPattern))) << label << "\nstderr: " << result.err;
    }

    std::string mDir;
};



const std::string kSharp = "\xE2\x99\xAF";  // U+266F in UTF-8

TEST_F(Cli, AnswersArguments) {
    const Case kCases[] = {
        {{"format", "178710400", "--format", "smpte"}, "", "01:02:03:04\n", "", 0},
        {{"format", "178710400", "-f", "2"}, "", "01:02:03:04\n", "", 0},
        {{"format", "--", "-178710400"}, "", "-01:02:03:04\n", "", 0},
        {{"format", "2882880", "28799972", "--format", "smpte-drop"}, "", "00;01;00;02\n00;10;00;00\n", "", 0},
        {{"format", "178710400", "--format", "frames"}, "", "111694\n", "", 0},
        {{"format", "72480", "--format", "smpte-compact"}, "", "1:15.30\n", "", 0},
        {{"format", "12345", "172800000", "--format", "ms"}, "", "257.2\n3.6e+06\n", "", 0},
        {{"format", "0", "--format", "decimal"}, "", "   0:00.000\n", "", 0},
        {{"format", "123456", "--fps", "120"}, "", "00:00:02:068\n", "", 0},
        {{"format", "24000", "--format", "beats", "--tempo", "120"}, "", "1.000\n", "", 0},
        {{"format", "300345", "--format", "bars-beats", "--tempo", "120"}, "", "4:1.51\n", "", 0},
        {{"format", "36000", "--format", "bars-beats", "--tempo", "120", "--meter", "3/8", "--ticks", "4",
          "--offset-ms", "500", "--duration"},
         "",
         "1:0.0\n",
         "",
         0},
        {{"format", "5", "--format", "7"}, "", "\n", "", 0},
        {{"parse", "01:02:03:04"}, "", "178710400\n", "", 0},
        {{"parse", "00:01:00;00", "--format", "smpte-drop"}, "", "2882880\n", "", 0},
        {{"parse", "--", "-00:00:01:00"}, "", "-48000\n", "", 0},
        {{"parse", "257.2", "--format", "ms"}, "", "12346\n", "", 0},
        {{"parse", "1:1.50", "--format", "bars-beats", "--tempo", "120"}, "", "12000\n", "", 0},
        {{"parse", "   0:05.000", "--format", "decimal"}, "", "240000\n", "", 0},
        {{"convert", "01:00:00:00", "--from", "smpte", "--to", "smpte-drop"}, "", "01;00;00;00\n", "", 0},
        {{"convert", "00:10:00;00", "--from", "smpte-drop", "--to", "samples"}, "", "28799972\n", "", 0},
        {{"note", "440", "466.16", "261.63"}, "", "A4\nA" + kSharp + "/Bb4\nC4\n", "", 0},
        {{"note", "466.16", "--flats"}, "", "Bb4\n", "", 0},
        {{"note", "466.16", "--ascii"}, "", "A#/Bb4\n", "", 0},
    };
    for (const Case& c : kCases)
        Check(c);
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
    const Case kCases[] = {
        {{}, "", "", "tavro: error: .*subcommand", 2},
        {{"frobnicate"}, "", "", "tavro: error: ", 2},
        {{"format", "5", "--format", "nope"}, "", "", "tavro: error: unknown format 'nope'", 2},
        {{"format", "5", "--format", "15"}, "", "", "unknown format '15'", 2},
        {{"format", "5", "--format", "beats"}, "", "", "--tempo is needed for the beats format", 2},
        {{"format", "5", "--format", "bars-beats", "--tempo", "0"}, "", "", "--tempo must be a positive number", 2},
        {{"format", "5", "--format", "bars-beats", "--tempo", "120", "--meter", "4"}, "", "", "--meter .* not '4'", 2},
        {{"format", "5", "--format", "bars-beats", "--tempo", "120", "--ticks", "0"}, "", "", "--ticks", 2},
        {{"format", "5", "--rate", "abc"}, "", "", "tavro: error: .*rate", 2},
        {{"format", "5", "--rate", "0"}, "", "", "--rate must be a positive", 2},
        {{"format", "5", "--fps", "-30"}, "", "", "--fps must be a positive", 2},
        {{"format", "12x"}, "", "\n", "tavro: error: '12x' is not a sample position", 2},
        {{"format", "99999999999999999999"}, "", "\n", "is not a sample position", 2},
        {{"format", "48000", "oops", "96000"}, "", "00:00:01:00\n\n00:00:02:00\n", "'oops'", 2},
        {{"parse", "abc"}, "", "\n", "tavro: error: no number in 'abc'", 2},
        {{"note", "abc"}, "", "\n", "'abc' is not a frequency", 2},
        {{"note", "-5"}, "", "\n", "'-5' is not a frequency", 2},
        {{"note", "nan"}, "", "\n", "'nan' is not a frequency", 2},
        {{"note", "30000"}, "", "\n", "above the highest note", 2},
        {{"handler", "Bogus"}, "", "\n", "'Bogus' is neither a native handler GUID nor a handler name", 2},
        {{"handler", "--list", "CodecWav"}, "", "", "--list takes no", 2},
    };
    for (const Case& c : kCases)
        Check(c);
}

TEST_F(Cli, BatchModeAnswersEveryLineAndReportsFailuresByLine) {
    const Case kCases[] = {
        {{"format"}, "0\n48000\nx\n96000\n", "00:00:00:00\n00:00:01:00\n\n00:00:02:00\n",
         "tavro: error: line 3: 'x' is not a sample position", 1},
        {{"format", "-", "--format", "ms"}, "12345\r\n48000", "257.2\n1000\n", "", 0},
        {{"parse", "--format", "smpte-drop"}, "00:01:00;00\n\n-00:00:01;00\n", "2882880\n\n-48048\n",
         "line 2: no number in ''", 1},
        {{"convert", "--from", "smpte", "--to", "frames"}, "00:00:01:00\n", "30\n", "", 0},
        {{"note"}, "440\n0\n", "A4\n\n", "line 2: '0' is not a frequency", 1},
        {{"format"}, "", "", "", 0},
    };
    for (const Case& c : kCases)
        Check(c);
}

TEST_F(Cli, BatchModeHandlesLongInputsAndManyLines) {
    std::string input;
    std::string expected;
    for (int second = 0; second < 20000; ++second) {
        input += std::to_string(second * 48000) + "\n";
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d:00\n", second / 3600, second / 60 % 60, second % 60);
        expected += text;
    }
    const std::string longLine(200000, '7');
    input += longLine + "\n";
    const Result result = Run({"format"}, input);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, expected + "\n");
    EXPECT_NE(result.err.find("line 20001: '7777"), std::string::npos) << result.err.substr(0, 200);
}

TEST_F(Cli, HandlersTranslateBothWaysAndList) {
    const vantrel::utility::WideString wide = tavro::utility::GetNativeHandlerID(tavro::utility::kNativePluginIndex_CodecWav).AsString();
    const std::string guid(wide.begin(), wide.end());
    Check({{"handler", "CodecWav"}, "", guid + "\n", "", 0});
    Check({{"handler", guid}, "", "CodecWav\n", "", 0});
    const Result list = Run({"handler", "--list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 19);
    EXPECT_NE(list.out.find(guid + "  CodecWav\n"), std::string::npos) << list.out;
}

TEST_F(Cli, FormatsListsAllFifteenAndHelpHasExamples) {
    const Result formats = Run({"formats"});
    EXPECT_EQ(formats.status, 0);
    EXPECT_TRUE(std::regex_search(formats.out, std::regex("\n2 +smpte +.*01:02:03:04\n"))) << formats.out;
    EXPECT_TRUE(std::regex_search(formats.out, std::regex("\n14 +- +as 3 +01:01:59:12\n"))) << formats.out;
    for (const char* command : {"format", "parse", "convert", "note", "handler"}) {
        const Result help = Run({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find("Examples:"), std::string::npos) << command << "\n" << help.out;
    }
    EXPECT_NE(Run({"parse", "--help"}).out.find("A leading \"-\" makes the position negative"), std::string::npos);
}

} // namespace
