#pragma once

// Notes of the equal-tempered scale: the nearest note to a frequency, and its
// spelling. Frequencies, and every computation on them, are single-precision
// floats, as the host's pitch display expects of the note boundaries. Note
// numbers count semitones above the A that begins an A-based octave, 0 to 12;
// octave k begins at 27.5 × 2^k Hz. The displayed octave is counted in 64
// bits, so that any int octave is written exactly.
#include <cstdint>
#include <utility>

#include "TimeMath/TextWriter.h"

namespace tavro::timemath {

// The nearest note to inFrequency (Hz), 0 to 12: 12 is the next A, for
// frequencies in the last quarter tone below it, and keeps the lower A's
// octave. A frequency exactly on a quarter-tone boundary goes to the upper
// note. Writes the A-based octave to *outOctave unless outOctave is null.
// Below 27.5 Hz (zero, negative and -inf included) the octave is -1 and the
// note is measured from 13.75 Hz, so that everything below about 14.15 Hz is
// note 0. At 28160 Hz and above, for +inf and for NaN, the octave is 10 and
// the note 0. Example: 440 Hz is note 0 of octave 4; 261.63 Hz note 3 of 3.
int NoteOfFrequency(float inFrequency, int* outOctave);

enum class NoteLetter : unsigned char { kA, kB, kC, kD, kE, kF, kG };

// A natural note is its letter alone; a black key is spelt as letter sharp
// or as flat flat.
struct NoteSpelling {
    NoteLetter letter;
    bool black;
    NoteLetter flat;
};

inline constexpr int kHighestNote = 12;

// The spelling of note inNote, 0 to 12.
NoteSpelling SpellingOfNote(int inNote);

// The octave as musicians read it, which begins at C: the A-based octave,
// plus 1 from note 3 (C) on.
constexpr std::int64_t DisplayedOctave(int inNote, int inOctave) {
    return std::int64_t{inOctave} + (inNote >= 3 ? 1 : 0);
}

// Writes the display text of a note into ioText: its letter, for the black
// keys the sharp and flat spellings ("C#/Db", sharp first) or, with
// inFlatsOnly, the flat one alone ("Db"), then DisplayedOctave. The letters
// come from inLetterText (called with a NoteLetter, returning text that can
// be assigned and appended to a String), so that a caller can pass localized
// ones; the sharp sign is inSharp, the flat sign always "b". A note outside 0
// to 12 leaves the previous content in place and appends the octave to it; a
// negative octave appends no number. The text is built whole before it
// replaces ioText, so an exception from a letter or an allocation leaves
// ioText as it was. Example: note 4, octave 3 is "C#/Db4".
template <class String, class LetterText>
void WriteNoteName(String& ioText, int inNote, int inOctave, bool inFlatsOnly, const LetterText& inLetterText,
                   typename String::value_type inSharp) {
    using CharT = typename String::value_type;
    const auto appendOctave = [&](String& ioTarget) {
        if (inOctave < 0)
            return;
        TextBuffer<CharT> digits;
        WriteSigned(digits, DisplayedOctave(inNote, inOctave));
        ioTarget.append(digits.chars, digits.length);
    };
    if (inNote < 0 || inNote > kHighestNote) {
        appendOctave(ioText);
        return;
    }
    const NoteSpelling spelling = SpellingOfNote(inNote);
    String text;
    if (!spelling.black) {
        text = inLetterText(spelling.letter);
    } else {
        if (!inFlatsOnly) {
            text = inLetterText(spelling.letter);
            text.push_back(inSharp);
            text.push_back(CharT('/'));
        }
        text += inLetterText(spelling.flat);
        text.push_back(CharT('b'));
    }
    appendOctave(text);
    ioText = std::move(text);
}

} // namespace tavro::timemath
