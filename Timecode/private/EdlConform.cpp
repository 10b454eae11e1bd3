// Positions are int64 frame counts; every new one is formed in 128 bits and
// narrowed through To64 (kOutOfRange beyond). The report's frames are exact
// ratios: (new × d - old × n) / d for the reduced ratio n/d of the rates, a
// numerator below 2^104 over a denominator of at most 10^9 × 1001.
#include <string>
#include <vector>

#include "Timecode/Edl.h"
#include "Timecode/private/EdlLines.h"
#include "Timecode/private/Errors.h"
#include "Timecode/private/Exact.h"
#include "Timecode/private/Labels.h"
#include "Timecode/private/Ratio.h"
#include "Timecode/private/Relabel.h"

namespace tavro::timecode {

namespace {

using detail::Int128;
using detail::MakeError;

// Fractions over one denominator, reduced by its primes, found once: a list's moves share the
// denominator. Whether a number is a multiple of an odd prime p is whether the number times p's inverse
// modulo 2^64 is at most (2^64 - 1) / p, and that product is then the quotient: a multiplication where
// a greatest common divisor would take a division a step.
class OverDenominator {
public:
    // Trial division: a composite candidate never divides, since its own primes are out of rest by
    // then, and what is left above 1 is the last prime. For 1001 the loop takes out 7 and 11 and
    // stops with rest 13, which the line after the loop adds. A denominator of 1 has no primes and
    // nothing to reduce.
    explicit OverDenominator(std::int64_t denominator) : mDenominator(denominator) {
        std::int64_t rest = denominator;
        for (std::int64_t prime = 2; prime * prime <= rest; ++prime) {
            if (rest % prime != 0)
                continue;
            mPrimes.push_back(Divisor(static_cast<std::uint64_t>(prime)));
            while (rest % prime == 0)
                rest /= prime;
        }
        if (rest > 1)
            mPrimes.push_back(Divisor(static_cast<std::uint64_t>(rest)));
    }

    // Gives the numerator over mDenominator in lowest terms with the sign on the numerator.
    // Numerators within 64 bits take the primes found by the constructor; the others go to the
    // general reduction, the one path here that can come back empty.
    std::optional<Ratio> Reduce(Int128 numerator) const {
        const std::optional<std::int64_t> narrow = detail::To64(numerator);
        // INT64_MIN goes the general way too: its magnitude, 2^63, has no positive int64, and the
        // cast back after the loop needs one.
        if (!narrow || *narrow == INT64_MIN)
            return detail::ReducedRatio(numerator, mDenominator);
        // Zero is a multiple of every prime, so the loop would divide the whole denominator away
        // and end at 0/1 as well; this saves the work.
        if (*narrow == 0)
            return Ratio{0, 1};
        // Negating in unsigned arithmetic is defined for every value, and the divisibility test
        // works on unsigned products.
        std::uint64_t top = *narrow < 0 ? 0 - static_cast<std::uint64_t>(*narrow) : static_cast<std::uint64_t>(*narrow);
        auto bottom = static_cast<std::uint64_t>(mDenominator);
        // One pass over the primes is enough, as a common factor can only be made of primes of the
        // denominator; the inner loop takes out repeated ones. 286/1001 stays as it is at 7,
        // becomes 26/91 at 11 and 2/7 at 13.
        for (const Divisor& prime : mPrimes)
            while (prime.Divides(bottom) && prime.Divides(top)) {
                top = prime.Quotient(top);
                bottom = prime.Quotient(bottom);
            }
        const auto magnitude = static_cast<std::int64_t>(top);
        return Ratio{*narrow < 0 ? -magnitude : magnitude, static_cast<std::int64_t>(bottom)};
    }

private:
    struct Divisor {
        // An odd prime times itself is 1 modulo 8, so starting the inverse at the prime gives
        // three right bits, then 6, 12, 24, 48 and all 64: five steps at most. An even number has
        // no inverse modulo 2^64 and the loop would not end for it, so 2 keeps an unused inverse
        // of 1.
        explicit Divisor(std::uint64_t prime) : prime(prime), inverse(1), limit(UINT64_MAX / prime) {
            // Newton's steps double the bits of the inverse that are right; 2 is the even prime, tested
            // by its bit.
            if (prime % 2 == 1)
                for (inverse = prime; inverse * prime != 1;)
                    inverse *= 2 - inverse * prime;
        }
        // Multiplying by the inverse maps the 64-bit values one to one, and the multiples of the
        // prime fill the results from 0 to limit, so a value that is no multiple must land above.
        // For 3, the product for 9 is 3, while that for 10 wraps to a number far beyond the limit.
        bool Divides(std::uint64_t value) const { return prime == 2 ? value % 2 == 0 : value * inverse <= limit; }
        // value / prime, for a multiple of prime.
        std::uint64_t Quotient(std::uint64_t value) const { return prime == 2 ? value / 2 : value * inverse; }
        std::uint64_t prime, inverse, limit;
    };

    std::int64_t mDenominator;
    std::vector<Divisor> mPrimes;
};

Error EventError(const EdlEvent& event, ErrorCode code, const std::string& message, const std::string& text) {
    std::string where = event.line > 0 ? "line " + std::to_string(event.line) + ": " : "";
    return MakeError(code, where + "event " + detail::EventName(event.number) + ": " + message, text);
}

Error Beyond(const EdlEvent& event) {
    return EventError(event, ErrorCode::kOutOfRange, "its positions are beyond the range of 64-bit frame counts",
                      detail::EventName(event.number));
}

// Carries what all events of one list share. Anchor must succeed before the first call of Event,
// because with Keep::kFrames every record position is shifted by the two anchor counts it sets.
class Conform {
public:
    Conform(const Edl& list, const EdlConformSettings& settings)
            : mSettings(settings),
              mTarget(settings.rate),
              // invariant: terms of at most 10^9 × 1001 reduce to a ratio that fits.
              mScale(*detail::ReducedRatio(Int128{settings.rate.Numerator()} * list.rate.Denominator(),
                                           Int128{settings.rate.Denominator()} * list.rate.Numerator())),
              mNominalFrom(list.rate.Nominal()),
              mMoves(mScale.denominator) {}

    Status Anchor(const Edl& list);
    Result<EdlEventMove> Event(EdlEvent& event) const;

private:
    // Empty when the position does not fit 64 bits; callers turn that into Beyond, which can name
    // the event.
    std::optional<Timecode> At(Int128 frames) const {
        const std::optional<std::int64_t> narrow = detail::To64(frames);
        if (!narrow)
            return std::nullopt;
        return Timecode(*narrow, mTarget);
    }
    Result<EdlMove> Move(const Timecode& before, const Timecode& after, const EdlEvent& event) const;
    Status Speed(EdlSpeed& speed, bool& rounded) const;
    Status KeepInstant(EdlEvent& event) const;
    Status KeepFrames(EdlEvent& event) const;

    // Held by reference, so the settings must outlive this object.
    const EdlConformSettings& mSettings;
    FrameRate mTarget;
    // From 24 to 25 frames a second this is 25/24, and from 25 to 30000/1001 it is 1200/1001.
    Ratio mScale; // new frames per old frame
    int mNominalFrom;
    // Built from mScale's denominator, so it has to stay declared after mScale: members are
    // initialized in the order of their declaration.
    OverDenominator mMoves;
    // The anchor's frame count at the old rate and at the new one. Both stay 0 when instants are
    // kept, and KeepInstant does not read them.
    std::int64_t mAnchor = 0, mAnchorAfter = 0;
};

Status Conform::Anchor(const Edl& list) {
    // Only keeping frames needs an anchor, and an empty list has no first event to take one from.
    if (mSettings.keep != Keep::kFrames || list.events.empty())
        return {};
    Timecode anchor = list.events.front().recordIn;
    // The default anchor is the earliest record in, which need not belong to the first event of
    // the list.
    for (const EdlEvent& event : list.events)
        if (event.recordIn.Frames() < anchor.Frames())
            anchor = event.recordIn;
    if (mSettings.anchor) {
        anchor = *mSettings.anchor;
        const FrameRate rate = anchor.Rate();
        // Whether the rates count drop-frame is left out of the comparison, so an anchor that
        // differs from the list only in that is accepted.
        if (rate.Nominal() != list.rate.Nominal() || rate.IsFractional() != list.rate.IsFractional())
            return MakeError(ErrorCode::kRateMismatch,
                             "the anchor " + anchor.ToString() + " is at " + detail::RateName(rate) +
                                 ", and the list at " + detail::RateName(list.rate),
                             anchor.ToString());
    }
    const Result<Timecode> after = detail::Relabel(anchor, mTarget);
    if (!after)
        return MakeError(after.error().code, "the anchor " + after.error().message, after.error().text);
    mAnchor = anchor.Frames();
    mAnchorAfter = after->Frames();
    return {};
}

Result<EdlMove> Conform::Move(const Timecode& before, const Timecode& after, const EdlEvent& event) const {
    // (after - before × n/d) frames of the new rate.
    const std::optional<Ratio> frames =
        mMoves.Reduce(Int128{after.Frames()} * mScale.denominator - Int128{before.Frames()} * mScale.numerator);
    // Each position is turned into samples at its own rate, and only the difference has to fit 64
    // bits. A positive move means later, as for the frames. From 24 to 25, frame 48 kept as frame
    // 48 gives (48 × 24 - 48 × 25) / 24 = -2 frames, and frame 50 would give 0.
    const std::optional<std::int64_t> samples =
        detail::To64(detail::FirstSampleOfFrame(after.Frames(), mSettings.sampleRate, after.Rate()) -
                     detail::FirstSampleOfFrame(before.Frames(), mSettings.sampleRate, before.Rate()));
    if (!frames || !samples)
        return Beyond(event);
    return EdlMove{*frames, *samples};
}

// The same multiple of the nominal rate, to three decimals where it has no such decimal.
Status Conform::Speed(EdlSpeed& speed, bool& rounded) const {
    // Nominal rates are used, not exact ones: going from 24 to 25, a speed of 48 becomes 48 × 25 /
    // 24 = 50.
    const Ratio fps = speed.framesPerSecond;
    Int128 numerator = Int128{fps.numerator} * mTarget.Nominal();
    Int128 denominator = Int128{fps.denominator} * mNominalFrom;
    std::optional<Ratio> scaled = detail::ReducedRatio(numerator, denominator);
    // A reduced denominator divides 1000 exactly when the number has at most three decimals, so
    // such a speed is kept without rounding.
    if (scaled && 1000 % scaled->denominator == 0) {
        speed.framesPerSecond = *scaled;
        return {};
    }
    // Halves away from zero, as decimals are rounded.
    const bool negative = numerator < 0;
    // Works on the magnitude, since integer division cuts towards zero, and adds half the
    // denominator first. -12.5 from 24 to 25 is -625/48: (625 × 2000 + 48) / 96 = 13021, so the
    // speed becomes -13.021.
    const Int128 thousandths = ((negative ? -numerator : numerator) * 2000 + denominator) / (denominator * 2);
    scaled = detail::ReducedRatio(negative ? -thousandths : thousandths, 1000);
    if (!scaled)
        return MakeError(ErrorCode::kOutOfRange, "a speed beyond the range of 64-bit terms", "");
    speed.framesPerSecond = *scaled;
    rounded = true;
    return {};
}

// Converts each position to the new rate by the rounding of the settings, so that it stays near
// its instant; lengths in frames may change.
Status Conform::KeepInstant(EdlEvent& event) const {
    const auto convert = [&](const Timecode& timecode) { return timecode.ConvertTo(mTarget, mSettings.rounding); };
    const Result<Timecode> recordIn = convert(event.recordIn), recordOut = convert(event.recordOut);
    const Result<Timecode> sourceIn = convert(event.sourceIn);
    if (!recordIn || !recordOut || !sourceIn)
        return Beyond(event);
    const std::int64_t record = event.recordOut.Frames() - event.recordIn.Frames();
    // A record that had frames must not round to nothing. One that was already empty is let
    // through.
    if (record > 0 && recordOut->Frames() == recordIn->Frames())
        return EventError(event, ErrorCode::kEmptyRange,
                          "its record of " + std::to_string(record) + (record == 1 ? " frame" : " frames") + " at " +
                              detail::RateName(event.recordIn.Rate()) + " holds no frame at " +
                              detail::RateName(mTarget) + ": both ends become " + recordIn->ToString(true),
                          detail::EventName(event.number));
    std::optional<Timecode> sourceOut;
    // Ends rounded one by one could give source and record different lengths. From 24 to 25,
    // rounding to the nearest, record 0 to 10 stays 10 frames, while source 5 to 15 would become 5
    // to 16, which is 11; the record's new length is therefore added to the new source in.
    if (event.sourceOut.Frames() - event.sourceIn.Frames() == record) {
        // The source keeps step with the record.
        sourceOut = At(Int128{sourceIn->Frames()} + recordOut->Frames() - recordIn->Frames());
    } else if (const Result<Timecode> converted = convert(event.sourceOut)) {
        sourceOut = *converted;
    }
    if (!sourceOut)
        return Beyond(event);
    if (event.speed) {
        const Result<Timecode> entry = convert(event.speed->entry);
        if (!entry)
            return Beyond(event);
        event.speed->entry = *entry;
    }
    // The length is converted as a position counted from zero at the old rate, so 24 frames at 24
    // become 25 at 25.
    if (event.transition.frames > 0) {
        const Result<Timecode> length = convert(Timecode(event.transition.frames, event.recordIn.Rate()));
        if (!length)
            return Beyond(event);
        event.transition.frames = length->Frames();
    }
    // The positions are replaced last: the code above still reads the old ones, and the
    // transition's length takes its old rate from recordIn.
    event.recordIn = *recordIn;
    event.recordOut = *recordOut;
    event.sourceIn = *sourceIn;
    event.sourceOut = *sourceOut;
    return {};
}

// Moves positions by whole frames, so every length is kept, the transition's included. The record
// moves by the shift that all events share, the source by a shift of its own.
Status Conform::KeepFrames(EdlEvent& event) const {
    const Result<Timecode> sourceIn = detail::Relabel(event.sourceIn, mTarget);
    if (!sourceIn)
        return EventError(event, sourceIn.error().code, "its source in " + sourceIn.error().message,
                          sourceIn.error().text);
    // Were the anchor's 86400 to become 90000, the shift would be 3600, and an event at 86410
    // would go to 90010, still ten frames after the anchor.
    const Int128 shift = Int128{mAnchorAfter} - mAnchor;
    // Source out and the speed's entry move with source in, which keeps their distances from it.
    const Int128 sourceShift = Int128{sourceIn->Frames()} - event.sourceIn.Frames();
    const std::optional<Timecode> recordIn = At(shift + event.recordIn.Frames());
    const std::optional<Timecode> recordOut = At(shift + event.recordOut.Frames());
    const std::optional<Timecode> sourceOut = At(sourceShift + event.sourceOut.Frames());
    if (!recordIn || !recordOut || !sourceOut)
        return Beyond(event);
    if (event.speed) {
        const std::optional<Timecode> entry = At(sourceShift + event.speed->entry.Frames());
        if (!entry)
            return Beyond(event);
        event.speed->entry = *entry;
    }
    event.recordIn = *recordIn;
    event.recordOut = *recordOut;
    event.sourceIn = *sourceIn;
    event.sourceOut = *sourceOut;
    return {};
}

Result<EdlEventMove> Conform::Event(EdlEvent& event) const {
    // Copies, because the event is rewritten in place and the report needs the old positions.
    const Timecode before[] = {event.recordIn, event.recordOut, event.sourceIn, event.sourceOut};
    const Status moved = mSettings.keep == Keep::kFrames ? KeepFrames(event) : KeepInstant(event);
    if (!moved)
        return moved.error();
    // A source is named by labels of a day: one that runs past midnight at the new rate (29.97 labels of
    // the day's last minutes are after 24 hours) is the next day's label, as its tape would show it.
    const std::int64_t day = detail::LabelsInDay(mTarget);
    if (event.sourceIn.Frames() >= day) {
        // Whole days in frames, taken off both ends alike so that the source keeps its length; its
        // out may still lie past midnight. With a day of 2592000 frames, a source in of 2592030
        // becomes 30.
        const std::int64_t days = event.sourceIn.Frames() / day * day;
        event.sourceIn = Timecode(event.sourceIn.Frames() - days, mTarget);
        event.sourceOut = Timecode(event.sourceOut.Frames() - days, mTarget);
    }
    // The entry is a single label with no length to keep, so it wraps by itself.
    if (event.speed && event.speed->entry.Frames() >= day)
        event.speed->entry = Timecode(event.speed->entry.Frames() % day, mTarget);
    EdlEventMove move{event.line, event.number, {}, {}, {}, {}, false};
    if (event.speed)
        if (const Status speed = Speed(*event.speed, move.speedRounded); !speed)
            return speed.error();
    // The references to the event see the source as wrapped above, so a day taken off there counts
    // in the source's moves.
    const struct {
        const Timecode& before;
        const Timecode& after;
        EdlMove& move;
    } points[] = {{before[0], event.recordIn, move.recordIn},
                  {before[1], event.recordOut, move.recordOut},
                  {before[2], event.sourceIn, move.sourceIn},
                  {before[3], event.sourceOut, move.sourceOut}};
    for (const auto& point : points) {
        const Result<EdlMove> pointMove = Move(point.before, point.after, event);
        if (!pointMove)
            return pointMove.error();
        point.move = *pointMove;
    }
    return move;
}

} // namespace

// Works on its own copy of the list, so the caller's list is unchanged when an event fails, which
// ends the whole conversion. The report holds one entry an event, in the order of the list.
Result<EdlConformed> ConformEdl(Edl list, const EdlConformSettings& settings) {
    if (settings.sampleRate <= 0)
        return MakeError(
            ErrorCode::kBadSampleRate,
            "sample rate " + std::to_string(settings.sampleRate) + " is not a positive number of samples a second",
            std::to_string(settings.sampleRate));
    // The anchor is looked for before the loop, which overwrites the record positions it is chosen
    // from.
    Conform conform(list, settings);
    if (const Status anchored = conform.Anchor(list); !anchored)
        return anchored.error();
    EdlConformed result;
    result.moves.reserve(list.events.size());
    for (EdlEvent& event : list.events) {
        Result<EdlEventMove> move = conform.Event(event);
        if (!move)
            return move.error();
        result.moves.push_back(*move);
    }
    // Set only now, as the constructor and Anchor read the old rate from the list.
    list.rate = settings.rate;
    result.list = std::move(list);
    return result;
}

} // namespace tavro::timecode
