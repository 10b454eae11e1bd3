// Frequencies are taken as doubles and searched in single precision by the
// time core, as the host's pitch display does.
#include "Timecode/Notes.h"

#include <cmath>

#include "TimeMath/Pitch.h"
#include "Timecode/private/Errors.h"

namespace tavro::timecode {

namespace {

constexpr double kHighestFrequency = 28160.0;           // the A above the highest octave
constexpr std::string_view kSharpSign = "\xE2\x99\xAF"; // U+266F in UTF-8

Error NoSuchNote(double hertz) {
    const std::string text = detail::ShortestText(hertz);
    return detail::MakeError(ErrorCode::kNoSuchNote,
                             text + " Hz has no note: a frequency must be positive, finite and below 28160 Hz", text);
}

} // namespace

Result<Note> NoteOfFrequency(double hertz) {
    if (!std::isfinite(hertz) || hertz <= 0 || static_cast<float>(hertz) >= static_cast<float>(kHighestFrequency))
        return NoSuchNote(hertz);
    int octave = 0;
    const int semitone = timemath::NoteOfFrequency(static_cast<float>(hertz), &octave);
    return Note{semitone, octave};
}

Result<std::string> NoteName(double hertz, const NoteSpelling& spelling) {
    const Result<Note> note = NoteOfFrequency(hertz);
    if (!note)
        return note.error();
    static constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G"};
    std::string text;
    // The core takes a one-character sharp: "#", widened to U+266F after.
    timemath::WriteNoteName(
        text, note->semitone, note->octave, spelling.flatsOnly,
        [](timemath::NoteLetter letter) { return std::string(kLetters[static_cast<int>(letter)]); }, '#');
    if (!spelling.asciiSharp)
        if (const std::size_t sharp = text.find('#'); sharp != std::string::npos)
            text.replace(sharp, 1, kSharpSign);
    return text;
}

} // namespace tavro::timecode
