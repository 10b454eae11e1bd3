/*
 * Drives a command-line program through the shell and checks what comes back. Run writes the input
 * to a file, redirects the three standard streams to files in the fixture's temporary directory,
 * and returns their contents with the exit status. Check runs one table row through Run and
 * compares the result. Runs in one test share the same files, so they must follow one another.
 */
#pragma once

// Runs the built tavro binary with an argument list and standard input, and
// collects its standard output, standard error and exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace cli_test {

struct Result {
    std::string out;
    std::string err;
    int status;
};

struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string errPattern; // regular expression searched in stderr; empty: stderr must be empty
    int status;
};

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it's
// becomes 'it'\''s'.
inline std::string Quote(const std::string& argument) {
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

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/tavro-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    Result Run(const std::vector<std::string>& arguments, const std::string& input = "") {
        // The temporary stream closes at the end of this statement, so the input is on disk before
        // the command starts.
        std::ofstream(mDir + "/in", std::ios::binary) << input;
        std::string command = Quote(TAVRO_CLI_PATH);
        for (const std::string& argument : arguments) {
            command += ' ';
            command += Quote(argument);
        }
        static const std::pair<const char*, const char*> kRedirects[] = {
            {" <", "/in"}, {" >", "/out"}, {" 2>", "/err"}};
        for (const auto& [redirect, file] : kRedirects) {
            command += redirect;
            command += Quote(mDir + file);
        }
        const int raw = std::system(command.c_str());
        // A status of -1 means no normal exit.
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
        // An empty regular expression would match any text, hence the separate branch.
        if (c.errPattern.empty())
            EXPECT_EQ(result.err, "") << label;
        else
            EXPECT_TRUE(std::regex_search(result.err, std::regex(c.errPattern))) << label << "\nstderr: " << result.err;
    }

    std::string mDir;
};

} // namespace cli_test
