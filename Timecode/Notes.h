#pragma once

// Musical notes of frequencies, from the same search and spelling as the
// host's note display, in UTF-8.

#include <string>

#include "Timecode/Export.h"
#include "Timecode/Result.h"

namespace tavro::timecode {

struct Note {
    int semitone; // semitones above the A that begins the octave, 0 to 12 (12: the next A, same octave)
    int octave;   // A-based: octave k begins at 27.5 × 2^k Hz, so 440 Hz begins octave 4
};

struct NoteSpelling {
    bool flatsOnly = false;  // black keys as "Bb" only, not "A♯/Bb"
    bool asciiSharp = false; // "#" instead of U+266F
};

// The nearest equal-tempered note; kNoSuchNote for a frequency that is not a positive finite number
// below 28160 Hz.
//   NoteOfFrequency(440) → {0, 4}
TAVRO_TIMECODE_API Result<Note> NoteOfFrequency(double hertz);

// The note's text with the C-based octave musicians read.
//   NoteName(440) → "A4";  NoteName(466.16) → "A♯/Bb4";  NoteName(466.16, flats only) → "Bb4"
TAVRO_TIMECODE_API Result<std::string> NoteName(double hertz, const NoteSpelling& spelling = {});

} // namespace tavro::timecode
