// Frequencies, and every computation on them, are single-precision floats, as
// the host's pitch display expects of the note boundaries. Note numbers (0 to
// 12) and A-based octaves (-1 to 10) are int and stay far from its limits.
// GetNoteString accepts any int octave: the displayed octave is computed in
// 64 bits, so that INT_MAX + 1 is written exactly instead of overflowing.
#include "Utility/MusicalNotes.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "Core/Localizer.h"
#include "Core/OSVersion.h"

namespace tavro::utility {

namespace {

constexpr float kLowestOctaveA = 27.5f;
// Octaves -1 to 9 are found; a frequency that no octave holds gets octave 10.
constexpr int kOctaveOutOfRange = 10;
constexpr int kQuarterTonesPerOctave = 24;

enum Letter : unsigned char { kLetterA, kLetterB, kLetterC, kLetterD, kLetterE, kLetterF, kLetterG, kNoLetter };

constexpr const char* kLetterKeys[] = {
    "$$$/tavro/MusicalNotes/A=A", "$$$/tavro/MusicalNotes/B=B", "$$$/tavro/MusicalNotes/C=C",
    "$$$/tavro/MusicalNotes/D=D", "$$$/tavro/MusicalNotes/E=E", "$$$/tavro/MusicalNotes/F=F",
    "$$$/tavro/MusicalNotes/G=G",
};

// A natural note is its letter alone; a black key is spelt as mLetter sharp
// or as mFlat flat.
struct Spelling {
    Letter mLetter;
    Letter mFlat;
};

constexpr Spelling kSpellings[] = {
    {kLetterA, kNoLetter}, {kLetterA, kLetterB}, {kLetterB, kNoLetter}, {kLetterC, kNoLetter}, {kLetterC, kLetterD},
    {kLetterD, kNoLetter}, {kLetterD, kLetterE}, {kLetterE, kNoLetter}, {kLetterF, kNoLetter}, {kLetterF, kLetterG},
    {kLetterG, kNoLetter}, {kLetterG, kLetterA}, {kLetterA, kNoLetter},
};
constexpr int kHighestNote = 12;
static_assert(std::size(kSpellings) == kHighestNote + 1);

// The first note whose octave number, as musicians read it, is one higher
// than the A-based one: octaves begin at C.
constexpr int kFirstNoteOfNextCOctave = 3;

constexpr wchar_t kSharpSign = L'\u266F';
constexpr wchar_t kNumberSign = L'#';
constexpr wchar_t kFlatLetter = L'b';

WideString LetterText(const vantrel::config::Localizer& inLocalizer, Letter inLetter) {
    return inLocalizer.GetLocalizedString(kLetterKeys[inLetter]);
}

WideString NoteText(const vantrel::config::Localizer& inLocalizer, const Spelling& inSpelling, wchar_t inSharp,
                    bool inFlatsOnly) {
    if (inSpelling.mFlat == kNoLetter)
        return LetterText(inLocalizer, inSpelling.mLetter);
    WideString text;
    if (!inFlatsOnly) {
        text = LetterText(inLocalizer, inSpelling.mLetter);
        text.push_back(inSharp);
        text += vantrel::utility::AsciiToUTF16("/", 1);
    }
    text += LetterText(inLocalizer, inSpelling.mFlat);
    text.push_back(kFlatLetter);
    return text;
}

WideString OctaveText(std::int64_t inOctave) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, inOctave).ptr;
    return vantrel::utility::AsciiToUTF16(digits, static_cast<std::size_t>(end - digits));
}

} // namespace

int GetNoteFromFrequency(float inFrequency, int* outOctave) {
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

void GetNoteString(WideString& outNoteString, int inNote, int inOctave, bool inFlatsOnly) {
    const vantrel::config::Localizer& localizer = *vantrel::config::Localizer::Get();
    const wchar_t sharp = SupportsSharpSymbol() ? kSharpSign : kNumberSign;
    const bool hasOctave = inOctave >= 0;
    const std::int64_t displayedOctave = std::int64_t{inOctave} + (inNote >= kFirstNoteOfNextCOctave ? 1 : 0);
    if (inNote < 0 || inNote > kHighestNote) {
        if (hasOctave)
            outNoteString += OctaveText(displayedOctave);
        return;
    }
    // Built whole before it replaces the caller's text, so that a failing
    // allocation leaves that text as it was.
    WideString text = NoteText(localizer, kSpellings[inNote], sharp, inFlatsOnly);
    if (hasOctave)
        text += OctaveText(displayedOctave);
    outNoteString = std::move(text);
}

bool SupportsSharpSymbol() {
    const std::optional<vantrel::platform::WindowsVersion> version = vantrel::platform::GetWindowsVersion();
    return !version || *version >= vantrel::platform::WindowsVersion{6, 0};
}

bool SupportsFlatSymbol() { return false; }

} // namespace tavro::utility
