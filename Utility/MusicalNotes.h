#pragma once

#include "Core/WideString.h"
#include "Utility/TavroExport.h"

namespace tavro::utility {

// UTF-16 text of the interface, stored through the core library's allocator.
using WideString = vantrel::utility::WideString;

// The nearest note of the equal-tempered scale to inFrequency (Hz), found in
// single precision against A = 27.5 Hz. Returns the note as semitones above
// the A that begins its octave, 0 to 12: 12 is the next A, for frequencies in
// the last quarter tone below it, and keeps the lower A's octave. A frequency
// exactly on a quarter-tone boundary goes to the upper note. Writes the
// A-based octave (octave k begins at 27.5 * 2^k Hz, 440 Hz begins octave 4) to
// *outOctave unless outOctave is null. Below 27.5 Hz (zero, negative and -inf
// included) the octave is -1 and the note is measured from 13.75 Hz, so that
// everything below about 14.15 Hz is note 0. At 28160 Hz and above, for +inf
// and for NaN, the octave is 10 and the note 0.
TAVRO_API int GetNoteFromFrequency(float inFrequency, int* outOctave);

// Writes the display text of a note: its localized letter, for the black keys
// the sharp and flat spellings ("C#/Db", sharp first) or, with inFlatsOnly,
// the flat one alone ("Db"), then the octave in the C-based numbering that
// musicians read (A-based octave + 1 from C upwards, so note 3 of octave 3 is
// C4). inNote and inOctave are the numbers GetNoteFromFrequency gives. The
// sharp sign is U+266F where SupportsSharpSymbol() is true, else "#"; the flat
// sign is always "b". A note outside 0 to 12 leaves the previous content in
// place (the octave is still appended to it); a negative octave appends no
// number. If an exception leaves the call, outNoteString is unchanged.
TAVRO_API void GetNoteString(WideString& outNoteString, int inNote, int inOctave, bool inFlatsOnly);

// Whether the system can show U+266F: true on Windows 6.0 (Vista) or later,
// false on older Windows. A system without Windows version numbering answers
// true, since every current Linux desktop's fonts carry U+266F. Asked afresh
// at every call.
TAVRO_API bool SupportsSharpSymbol();

// Always false: note text spells the flat with the letter "b".
TAVRO_API bool SupportsFlatSymbol();

} // namespace tavro::utility
