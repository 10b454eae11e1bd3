// Frequencies are floats throughout; note numbers (0 to 12) and A-based
// octaves (-1 to 10) are ints far from their limits.
#include "TimeMath/Pitch.h"

#include <cmath>
#include <iterator>

namespace tavro::timemath {

namespace {

constexpr float kLowestOctaveA = 27.5f;
// Octaves -1 to 9 are found; a frequency that no octave holds gets octave 10.
constexpr int kOctaveOutOfRange = 10;
constexpr int kQuarterTonesPerOctave = 24;

using enum NoteLetter;
constexpr NoteSpelling kSpellings[] = {
    {kA, false, kA}, {kA, true, kB},  {kB, false, kB}, {kC, false, kC}, {kC, true, kD}, {kD, false, kD}, {kD, true, kE},
    {kE, false, kE}, {kF, false, kF}, {kF, true, kG},  {kG, false, kG}, {kG, true, kA}, {kA, false, kA},
};
static_assert(std::size(kSpellings) == kHighestNote + 1);

} // namespace

int NoteOfFrequency(float inFrequency, int* outOctave) {
    int octave = -1;
    float base = kLowestOctaveA;
    // Written as "not greater" so that a NaN, which compares false, climbs to
    // the out-of-range octave like a frequency that is too high.
    while (!(base > inFrequency)) {
        base += base;
        if (++octave == kOctaveOutOfRange) {
            if (outOctave != nullptr)
                *outOctave = kOctaveOutOfRange;
            return 0;
        }
    }
    if (outOctave != nullptr)
        *outOctave = octave;
    // invariant: lower <= inFrequency < base, unless the octave is -1, whose
    // range is open downwards.
    const float lower = base * 0.5f;
    // Quarter tone i ends at lower * 2^(i/24); note n spans quarter tones 2n
    // and 2n+1 (note 0 only the first, note 12 only the last). The last
    // quarter tone ends at base, which already exceeds the frequency.
    for (int i = 1; i < kQuarterTonesPerOctave; ++i) {
        const float threshold = std::pow(2.0f, static_cast<float>(i) / 24.0f) * lower;
        if (threshold > inFrequency)
            return i / 2;
    }
    return kHighestNote;
}

NoteSpelling SpellingOfNote(int inNote) { return kSpellings[inNote]; }

} // namespace tavro::timemath
