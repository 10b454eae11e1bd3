// Notes: any float gives a note and octave in range, the octave that holds
// the frequency and the semitone nearest to it (checked in double precision
// away from quarter-tone boundaries); any note and octave give the text of an
// independent spelling table, or the previous text with the octave appended.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "Core/OSVersion.h"
#include "Core/testing/TestHooks.h"
#include "FuzzChecks.h"
#include "FuzzInput.h"
#include "Utility/MusicalNotes.h"

using namespace tavro::utility;

namespace {

void CheckFrequency(float inFrequency) {
    int octave = 99;
    const int note = GetNoteFromFrequency(inFrequency, &octave);
    Require(GetNoteFromFrequency(inFrequency, nullptr) == note, "a null octave changes nothing");
    Require(note >= 0 && note <= 12 && octave >= -1 && octave <= 10, "note and octave in range");
    if (std::isnan(inFrequency) || inFrequency >= 28160.0f) {
        Require(octave == 10 && note == 0, "too high or NaN is octave 10, note 0");
        return;
    }
    Require(octave < 10, "frequencies below 28160 Hz lie in an octave");
    const double lower = 27.5 * std::ldexp(1.0, octave);
    if (octave >= 0)
        Require(lower <= inFrequency && inFrequency < 2 * lower, "the octave holds the frequency");
    else
        Require(inFrequency < 27.5f, "octave -1 holds what lies below 27.5 Hz");
    if (!(inFrequency > 0.0f))
        return Require(note == 0, "zero and negative frequencies are note 0");
    const double quarterTones = 24.0 * std::log2(inFrequency / lower);
    if (std::fabs(quarterTones - std::round(quarterTones)) < 1e-3)
        return;
    const int expected = quarterTones < 0 ? 0 : static_cast<int>((std::floor(quarterTones) + 1) / 2);
    Require(note == expected, "the nearest semitone");
}

// The spellings of the default (English) localizer.
const wchar_t* const kBothSpellings[] = {L"A", L"A#/Bb", L"B",     L"C", L"C#/Db", L"D", L"D#/Eb",
                                         L"E", L"F",     L"F#/Gb", L"G", L"G#/Ab", L"A"};
const wchar_t* const kFlatSpellings[] = {L"A", L"Bb", L"B",  L"C", L"Db", L"D", L"Eb",
                                         L"E", L"F",  L"Gb", L"G", L"Ab", L"A"};

void CheckNoteText(int inNote, int inOctave, bool inFlatsOnly, bool inSharpSign) {
    const WideString previous(L"previous");
    WideString text = previous;
    GetNoteString(text, inNote, inOctave, inFlatsOnly);
    std::wstring expected;
    if (inNote < 0 || inNote > 12) {
        expected = L"previous";
    } else {
        expected = (inFlatsOnly ? kFlatSpellings : kBothSpellings)[inNote];
        if (inSharpSign)
            for (wchar_t& c : expected)
                if (c == L'#')
                    c = L'\u266F';
    }
    if (inOctave >= 0)
        expected += std::to_wstring(std::int64_t{inOctave} + (inNote >= 3 ? 1 : 0));
    Require(text == WideString(expected.begin(), expected.end()), "note text", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto mode = input.Take<std::uint8_t>();
    const auto frequency = std::bit_cast<float>(input.Take<std::uint32_t>());
    int note = input.Take<std::int32_t>();
    int octave = input.Take<std::int32_t>();
    // Systems with and without the sharp sign.
    static const std::optional<vantrel::platform::WindowsVersion> kSystems[] = {
        std::nullopt, vantrel::platform::WindowsVersion{5, 1}, vantrel::platform::WindowsVersion{6, 0},
        vantrel::platform::WindowsVersion{10, 0}};
    const auto& system = kSystems[(mode >> 2) % 4];
    vantrel::platform::SetWindowsVersion(system);
    if (mode & 2) {
        // Mostly the numbers a frequency gives, so that every spelling is met.
        note = static_cast<int>(static_cast<unsigned>(note) % 15) - 1;
        octave = static_cast<int>(static_cast<unsigned>(octave) % 13) - 2;
    }
    CheckFrequency(frequency);
    CheckNoteText(note, octave, mode & 1, !system || *system >= vantrel::platform::WindowsVersion{6, 0});
    Require(!SupportsFlatSymbol(), "no flat sign");
    vantrel::platform::ResetWindowsVersion();
    return 0;
}
