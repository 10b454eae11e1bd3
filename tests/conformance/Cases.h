/*
 * Loads the conformance table into memory for the tests that include this header. ReadCases takes
 * the file a line at a time, Split cuts the line into fields and the settings field into words,
 * and Unescape decodes the text, giving one Case per usable line. A test then queries the Case for
 * its settings and puts Describe into its failure messages. An unopened file, a wrong field count
 * or an unknown escape is recorded as a non-fatal gtest failure and reading goes on, so ReadCases
 * belongs inside a running test.
 */
#pragma once

// The table of cases that every surface answers alike (cases.tsv beside this
// file): one case a line, op, input, settings, expected answer and an
// optional piece of the message, separated by tabs.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace conformance {

struct Setting {
    std::string name;
    std::optional<std::string> value; // none for a flag
};

struct Case {
    int line = 0;
    std::string op;
    std::string input;
    std::vector<Setting> settings;
    std::string expect; // the answer, or "!" and an error code's name
    std::string message;

    bool Refused() const { return expect.starts_with('!'); }
    // Meaningful only when Refused() holds, since the first character is dropped without a look.
    // The view points into expect, so the Case must outlive it.
    std::string_view Code() const { return std::string_view(expect).substr(1); }
    // Three outcomes: nullptr when the setting is absent, a pointer to an empty optional for a
    // flag, and a pointer to a filled one for name=value. The first of two settings with the same
    // name wins.
    const std::optional<std::string>* Find(std::string_view name) const {
        for (const Setting& setting : settings)
            if (setting.name == name)
                return &setting.value;
        return nullptr;
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The fallback covers both an absent setting and a bare flag. "fps=" is neither: it has a
    // value, the empty string, and that is returned.
    std::string Value(std::string_view name, std::string fallback) const {
        const std::optional<std::string>* value = Find(name);
        return value != nullptr && *value ? **value : fallback;
    }
};

// Two-byte example: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The three escapes of the table: \t, \\ and \u{HEX}.
inline std::string Unescape(std::string_view field, int line) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        const std::string_view rest = field.substr(i + 1);
        if (rest.starts_with('t')) {
            out += '\t';
            ++i;
        } else if (rest.starts_with('\\')) {
            out += '\\';
            ++i;
        } else if (rest.starts_with("u{") && rest.find('}') != std::string_view::npos) {
            const std::size_t end = rest.find('}');
            AppendUtf8(out, static_cast<char32_t>(std::stoul(std::string(rest.substr(2, end - 2)), nullptr, 16)));
            i += end + 1;
        } else {
            // Only the backslash is dropped here; the characters after it are copied as plain text
            // by the next rounds.
            ADD_FAILURE() << "cases.tsv:" << line << ": unknown escape in " << field;
        }
    }
    return out;
}

// Empty parts are kept, so "a", two tabs and "b" give three parts, and an empty text gives one
// empty part. The parts are views into text and last no longer than it does.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // On the last part end is npos, and substr cuts the oversized count down to what remains.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

inline std::vector<Case> ReadCases() {
    std::ifstream file(TAVRO_CONFORMANCE_CASES);
    EXPECT_TRUE(file) << "cannot open " << TAVRO_CONFORMANCE_CASES;
    std::vector<Case> cases;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        // Skipped lines still advance the counter in the loop header, so line matches the number
        // an editor shows.
        if (text.empty() || text.starts_with('#'))
            continue;
        const std::vector<std::string_view> fields = Split(text, '\t');
        if (fields.size() != 4 && fields.size() != 5) {
            ADD_FAILURE() << "cases.tsv:" << line << ": " << fields.size() << " fields";
            continue;
        }
        Case c;
        c.line = line;
        c.op = fields[0];
        // Decoding comes after the split, so an escaped tab in a field cannot be taken for a
        // separator.
        c.input = Unescape(fields[1], line);
        for (const std::string_view word : Split(fields[2], ' ')) {
            if (word.empty())
                continue;
            const std::size_t equals = word.find('=');
            if (equals == std::string_view::npos)
                c.settings.push_back({std::string(word), std::nullopt});
            else
                c.settings.push_back({std::string(word.substr(0, equals)), Unescape(word.substr(equals + 1), line)});
        }
        c.expect = Unescape(fields[3], line);
        if (fields.size() == 5)
            c.message = Unescape(fields[4], line);
        cases.push_back(std::move(c));
    }
    return cases;
}

// Where a case is, for failure messages: "cases.tsv:12: parse '00:00:00:30' lenient".
inline std::string Describe(const Case& c) {
    std::ostringstream out;
    out << "cases.tsv:" << c.line << ": " << c.op << " '" << c.input << "'";
    for (const Setting& setting : c.settings)
        out << ' ' << setting.name << (setting.value ? "=" + *setting.value : "");
    return out.str();
}

} // namespace conformance
