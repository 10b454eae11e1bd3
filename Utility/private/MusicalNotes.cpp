// The host's note services over the time core: the letters come from the
// installed localizer and the sharp sign from the system's fonts.
#include "Utility/MusicalNotes.h"

#include <optional>

#include "Core/Localizer.h"
#include "Core/OSVersion.h"
#include "TimeMath/Pitch.h"

namespace tavro::utility {

namespace {

// Indexed by the integer value of timemath::NoteLetter, so the order of these entries must follow
// that enumeration.
constexpr const char* kLetterKeys[] = {
    "$$$/tavro/MusicalNotes/A=A", "$$$/tavro/MusicalNotes/B=B", "$$$/tavro/MusicalNotes/C=C",
    "$$$/tavro/MusicalNotes/D=D", "$$$/tavro/MusicalNotes/E=E", "$$$/tavro/MusicalNotes/F=F",
    "$$$/tavro/MusicalNotes/G=G",
};

constexpr wchar_t kSharpSign = L'\u266F';
constexpr wchar_t kNumberSign = L'#';

} // namespace

int GetNoteFromFrequency(float inFrequency, int* outOctave) {
    return timemath::NoteOfFrequency(inFrequency, outOctave);
}

void GetNoteString(WideString& outNoteString, int inNote, int inOctave, bool inFlatsOnly) {
    // The pointer is dereferenced unchecked, so a localizer must be installed before this is
    // called.
    const vantrel::config::Localizer& localizer = *vantrel::config::Localizer::Get();
    // Chosen anew on each call and handed to the time core as a single character.
    const wchar_t sharp = SupportsSharpSymbol() ? kSharpSign : kNumberSign;
    timemath::WriteNoteName(
        outNoteString, inNote, inOctave, inFlatsOnly,
        [&localizer](timemath::NoteLetter inLetter) {
            return localizer.GetLocalizedString(kLetterKeys[static_cast<int>(inLetter)]);
        },
        sharp);
}

bool SupportsSharpSymbol() {
    const std::optional<vantrel::platform::WindowsVersion> version = vantrel::platform::GetWindowsVersion();
    // An unknown version counts as supported; only a known version below 6.0, such as 5.1, falls
    // back to the number sign.
    return !version || *version >= vantrel::platform::WindowsVersion{6, 0};
}

// A fixed answer that GetNoteString does not consult: it forwards inFlatsOnly regardless.
bool SupportsFlatSymbol() { return false; }

} // namespace tavro::utility
