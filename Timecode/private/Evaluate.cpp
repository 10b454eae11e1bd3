// Sums of timecodes and frame counts: each term is read as Timecode::Parse
// reads it, and the sum is kept exact in 128 bits (at most one term per
// character, each below 2^63) until the options are applied once, at the end.
#include "Timecode/Timecode.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Footage.h"
#include "Timecode/private/Scan.h"

namespace tavro::timecode {

namespace {

using detail::Int128;
using detail::MakeError;
using detail::Quote;

bool IsOperator(char c) { return c == '+' || c == '-'; }

// The character in single quotes, as messages show it.
std::string InQuotes(char c) {
    // Starts as three quotes, and the middle one is then replaced by the character.
    std::string quoted(3, '\'');
    quoted[1] = c;
    return quoted;
}

// The reason must read well before " of ": "nothing after '+' at the end of '10+'".
Error BadExpression(std::string_view expression, const std::string& reason) {
    return MakeError(ErrorCode::kBadExpression, reason + " of " + Quote(expression), expression);
}

// A term's frame count.
Result<std::int64_t> FramesOf(const Result<Timecode>& term) {
    if (!term)
        return term.error();
    return term->Frames();
}

// "90+08": feet, "+", frames, digits only.
Result<std::int64_t> FramesOfFootageTerm(std::string_view term, FilmGauge gauge) {
    // Relies on the caller having matched digits, one '+' and digits, so the single step between
    // the two runs skips exactly the '+'.
    std::size_t at = 0;
    const detail::DigitRun feet = detail::ReadDigitRun(term, at);
    ++at;
    const detail::DigitRun frames = detail::ReadDigitRun(term, at);
    const Result<std::uint64_t> count =
        feet.overflow || frames.overflow
            ? Result<std::uint64_t>(
                  MakeError(ErrorCode::kOutOfRange, Quote(term) + " is beyond the range of a 64-bit frame count", term))
            : detail::JoinFootage(feet.value, frames.value, gauge, term);
    // The error is rebuilt to carry the term as its text. An out-of-range message is passed on
    // unchanged; the others get the quoted term in front.
    if (!count)
        return MakeError(count.error().code,
                         count.error().code == ErrorCode::kOutOfRange ? count.error().message
                                                                      : Quote(term) + ": " + count.error().message,
                         term);
    // The count is unsigned, and a value above INT64_MAX would not survive the cast below.
    if (*count > static_cast<std::uint64_t>(INT64_MAX))
        return MakeError(ErrorCode::kOutOfRange, Quote(term) + " is beyond the range of a 64-bit frame count", term);
    return static_cast<std::int64_t>(*count);
}

// Both Evaluates: feet+frames terms only with a gauge.
Result<Timecode> EvaluateTerms(std::string_view expression, FrameRate rate, const ArithmeticOptions& options,
                               Reading reading, std::optional<FilmGauge> footageGauge) {
    // Checked first because the loop would otherwise end with expectTerm still set and complain
    // about a '+' nobody typed.
    if (detail::TrimBlanks(expression).empty())
        return detail::EmptyText(expression, "expression");
    Int128 sum = 0;
    std::size_t at = 0;
    // The loop alternates between terms and operators: expectTerm says which must come next, and
    // pending is the sign for the next term. It starts as '+', so the first term is simply added.
    bool expectTerm = true;
    char pending = '+';
    const auto skipBlanks = [&] {
        while (at < expression.size() && detail::IsBlank(expression[at]))
            ++at;
    };
    skipBlanks();
    // One leading '-' is a sign. expectTerm stays true, so "--5" is refused in the loop, as is a
    // leading '+'.
    if (at < expression.size() && expression[at] == '-') {
        pending = '-';
        ++at;
    }
    while (true) {
        skipBlanks();
        if (at == expression.size())
            break;
        if (IsOperator(expression[at])) {
            // Positions in messages count from 1: "5+-3" is refused at position 3.
            if (expectTerm)
                return BadExpression(expression, InQuotes(expression[at]) + " where a term was expected at position " +
                                                     std::to_string(at + 1));
            pending = expression[at++];
            expectTerm = true;
            continue;
        }
        // "10 20" stops here at position 4, the start of the second term.
        if (!expectTerm)
            return BadExpression(expression,
                                 "two terms with no '+' or '-' between them at position " + std::to_string(at + 1));
        const std::size_t start = at;
        while (at < expression.size() && !detail::IsBlank(expression[at]) && !IsOperator(expression[at]))
            ++at;
        // Feet, a "+" with no blank around it, and frames: one term of footage.
        const bool footage = footageGauge && detail::IsAllDigits(expression.substr(start, at - start)) &&
                             at + 1 < expression.size() && expression[at] == '+' && detail::IsDigit(expression[at + 1]);
        // With a gauge, "90+08" is one term, while "90 + 08" is a sum of two. In "90+08+12" the
        // digits end at the second '+', which the next pass reads as an operator.
        if (footage)
            for (++at; at < expression.size() && detail::IsDigit(expression[at]);)
                ++at;
        const std::string_view term = expression.substr(start, at - start);
        const Result<std::int64_t> value =
            footage ? FramesOfFootageTerm(term, *footageGauge) : FramesOf(Timecode::Parse(term, rate, reading));
        if (!value)
            return value.error();
        // Widening before the negation keeps it and the sum in 128 bits, so a running total may
        // pass 2^63 - 1 as long as later terms bring it back.
        sum += pending == '-' ? -Int128{*value} : Int128{*value};
        expectTerm = false;
    }
    // Catches a trailing operator, as in "10+", and a lone "-"; pending still holds the operator
    // to name.
    if (expectTerm)
        return BadExpression(expression, "nothing after " + InQuotes(pending) + " at the end");
    // The range is tested before any wrapping, so a sum too large for a frame count fails even
    // with wrap24Hours set.
    const std::optional<std::int64_t> frames = detail::ToFrameCount(sum);
    if (!frames)
        return MakeError(ErrorCode::kOutOfRange,
                         Quote(expression) + " is beyond the range of a frame count, -(2^63 - 1) to 2^63 - 1",
                         expression);
    Timecode result(*frames, rate);
    // Adding zero frames leaves the wrapping to Plus. It comes before the negative test, which
    // therefore judges the wrapped result.
    if (options.wrap24Hours)
        result = *result.Plus(std::int64_t{0}, {true, true});
    if (!options.allowNegative && result.Frames() < 0)
        return MakeError(ErrorCode::kNegativeResult,
                         Quote(expression) + " gives " + result.ToString() +
                             ", before 00:00:00:00, and negative results are refused",
                         expression);
    return result;
}

} // namespace

Result<Timecode> Evaluate(std::string_view expression, FrameRate rate, const ArithmeticOptions& options,
                          Reading reading) {
    // Without a gauge, "90+08" is two terms joined by a plus.
    return EvaluateTerms(expression, rate, options, reading, std::nullopt);
}

Result<Timecode> Evaluate(std::string_view expression, FrameRate rate, const ArithmeticOptions& options,
                          Reading reading, FilmGauge footage) {
    return EvaluateTerms(expression, rate, options, reading, footage);
}

} // namespace tavro::timecode
