#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "Core/Localizer.h"
#include "Core/OSVersion.h"
#include "Core/testing/TestHooks.h"
#include "Utility/MusicalNotes.h"

using namespace tavro::utility;
using vantrel::platform::WindowsVersion;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kUnwritten = -99;

struct NoteAndOctave {
    int note;
    int octave;
    bool operator==(const NoteAndOctave&) const = default;
};

std::ostream& operator<<(std::ostream& out, const NoteAndOctave& n) {
    return out << "note " << n.note << " octave " << n.octave;
}

NoteAndOctave NoteOf(float frequency) {
    int octave = kUnwritten;
    const int note = GetNoteFromFrequency(frequency, &octave);
    return {note, octave};
}

TEST(GetNoteFromFrequency, NamedFrequencies) {
    static const struct {
        float frequency;
        NoteAndOctave expected;
    } kCases[] = {
        {440.0f, {0, 4}},
        {452.9f, {1, 4}},
        {27.5f, {0, 0}},
        {27.4f, {12, -1}},
        {32.70f, {3, 0}},
        {261.63f, {3, 3}},
        {277.18f, {4, 3}},
        {20.0f, {6, -1}},
        {14.0f, {0, -1}},
        {10.0f, {0, -1}},
        {0.0f, {0, -1}},
        {-0.0f, {0, -1}},
        {-5.0f, {0, -1}},
        {std::numeric_limits<float>::denorm_min(), {0, -1}},
        {-kInf, {0, -1}},
        {std::numeric_limits<float>::lowest(), {0, -1}},
        {14080.0f, {0, 9}},
        {28159.0f, {12, 9}},
        {28160.0f, {0, 10}},
        {30000.0f, {0, 10}},
        {std::numeric_limits<float>::max(), {0, 10}},
        {kInf, {0, 10}},
        {std::nanf(""), {0, 10}},
        {-std::nanf(""), {0, 10}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(NoteOf(c.frequency), c.expected) << c.frequency << " Hz";
}

// Quarter-tone boundaries of the octave that begins at 440 Hz, as the host
// draws them: 440 * 2^(i/24) computed in single precision. About half of them
// lie one unit in the last place below the exactly rounded value, so a search
// in double precision puts those boundary frequencies on the lower note.
constexpr float kBoundariesAbove440[23] = {
    0x1.c4e49ap+8f, 0x1.d229eep+8f, 0x1.dfd2cap+8f, 0x1.ede22p+8f,  0x1.fc5aeep+8f, 0x1.05a024p+9f,
    0x1.0d4ab2p+9f, 0x1.152ec2p+9f, 0x1.1d4e02p+9f, 0x1.25aa2ep+9f, 0x1.2e4512p+9f, 0x1.372082p+9f,
    0x1.403e64p+9f, 0x1.49a0a8p+9f, 0x1.53495p+9f,  0x1.5d3a6ep+9f, 0x1.67761ep+9f, 0x1.71fe92p+9f,
    0x1.7cd60ap+9f, 0x1.87fed4p+9f, 0x1.937b56p+9f, 0x1.9f4ep+9f,   0x1.ab795cp+9f,
};

TEST(GetNoteFromFrequency, EveryQuarterToneBoundaryGoesToTheUpperNote) {
    for (int octave = -1; octave <= 9; ++octave) {
        for (int i = 1; i <= 23; ++i) {
            // Octaves differ by powers of two, so scaling is exact.
            const float boundary = std::ldexp(kBoundariesAbove440[i - 1], octave - 4);
            // Odd boundaries separate two notes; even ones lie inside a note.
            EXPECT_EQ(NoteOf(boundary), (NoteAndOctave{(i + 1) / 2, octave})) << "boundary " << i << " at " << boundary;
            EXPECT_EQ(NoteOf(std::nextafter(boundary, 0.0f)), (NoteAndOctave{i / 2, octave}))
                << "just below boundary " << i << " at " << boundary;
        }
    }
}

TEST(GetNoteFromFrequency, EveryOctaveBeginsAtItsA) {
    for (int octave = 0; octave <= 10; ++octave) {
        const float a = std::ldexp(27.5f, octave);
        EXPECT_EQ(NoteOf(a), (NoteAndOctave{0, octave})) << a << " Hz";
        const NoteAndOctave justBelow = octave == 10 ? NoteAndOctave{12, 9} : NoteAndOctave{12, octave - 1};
        EXPECT_EQ(NoteOf(std::nextafter(a, 0.0f)), justBelow) << "just below " << a << " Hz";
    }
    EXPECT_EQ(NoteOf(std::nextafter(28160.0f, kInf)), (NoteAndOctave{0, 10}));
}

TEST(GetNoteFromFrequency, NullOctaveOnlySuppressesTheWrite) {
    for (const float frequency : {-1.0f, 20.0f, 27.4f, 440.0f, 28159.0f, 28160.0f, std::nanf("")})
        EXPECT_EQ(GetNoteFromFrequency(frequency, nullptr), NoteOf(frequency).note) << frequency << " Hz";
}

// Restores the system's own version answer and the default localizer.
class NoteText : public ::testing::Test {
protected:
    void TearDown() override {
        vantrel::platform::ResetWindowsVersion();
        vantrel::config::Localizer::Install(nullptr);
    }

    static WideString Text(int note, int octave, bool flatsOnly, const wchar_t* previous = L"X") {
        WideString text(previous);
        GetNoteString(text, note, octave, flatsOnly);
        return text;
    }

    // The expected text with "*" standing for the sharp sign.
    static WideString WithSharp(const wchar_t* pattern, wchar_t sharp) {
        WideString text(pattern);
        for (wchar_t& c : text) {
            if (c == L'*')
                c = sharp;
        }
        return text;
    }
};

TEST(SupportsSharpSymbol, FromWindows6OnAndWhereThereIsNoWindowsVersion) {
    static const struct {
        std::optional<WindowsVersion> version;
        bool supported;
    } kCases[] = {
        {std::nullopt, true},           {WindowsVersion{0, 0}, false}, {WindowsVersion{5, 1}, false},
        {WindowsVersion{5, 99}, false}, {WindowsVersion{6, 0}, true},  {WindowsVersion{6, 1}, true},
        {WindowsVersion{10, 0}, true},
    };
    for (const auto& c : kCases) {
        vantrel::platform::SetWindowsVersion(c.version);
        EXPECT_EQ(SupportsSharpSymbol(), c.supported)
            << (c.version ? std::to_string(c.version->mMajor) + "." + std::to_string(c.version->mMinor) : "none");
    }
    vantrel::platform::ResetWindowsVersion();
    EXPECT_EQ(vantrel::platform::GetWindowsVersion(), std::nullopt) << "this system has no Windows version";
    EXPECT_TRUE(SupportsSharpSymbol());
}

TEST(SupportsFlatSymbol, NeverSupported) {
    EXPECT_FALSE(SupportsFlatSymbol());
    vantrel::platform::SetWindowsVersion(WindowsVersion{10, 0});
    EXPECT_FALSE(SupportsFlatSymbol());
    vantrel::platform::ResetWindowsVersion();
}

TEST_F(NoteText, EveryNoteBothSpellingsWithEitherSharpSign) {
    static const struct {
        const wchar_t* both;
        const wchar_t* flatsOnly;
    } kNotes[] = {
        {L"A4", L"A4"}, {L"A*/Bb4", L"Bb4"}, {L"B4", L"B4"}, {L"C5", L"C5"}, {L"C*/Db5", L"Db5"},
        {L"D5", L"D5"}, {L"D*/Eb5", L"Eb5"}, {L"E5", L"E5"}, {L"F5", L"F5"}, {L"F*/Gb5", L"Gb5"},
        {L"G5", L"G5"}, {L"G*/Ab5", L"Ab5"}, {L"A5", L"A5"},
    };
    static const struct {
        std::optional<WindowsVersion> version;
        wchar_t sharp;
    } kSystems[] = {{std::nullopt, L'\u266F'}, {WindowsVersion{6, 0}, L'\u266F'}, {WindowsVersion{5, 1}, L'#'}};
    for (const auto& system : kSystems) {
        vantrel::platform::SetWindowsVersion(system.version);
        for (int note = 0; note <= 12; ++note) {
            EXPECT_EQ(Text(note, 4, false), WithSharp(kNotes[note].both, system.sharp)) << "note " << note;
            EXPECT_EQ(Text(note, 4, true), WithSharp(kNotes[note].flatsOnly, system.sharp)) << "note " << note;
        }
    }
}

TEST_F(NoteText, OctaveNumberGoesUpAtCAndOnlyNonNegativeOctavesAreShown) {
    static const struct {
        int note;
        int octave;
        bool flatsOnly;
        const wchar_t* expected;
    } kCases[] = {
        {0, 4, false, L"A4"},
        {1, 4, false, L"A\u266F/Bb4"},
        {1, 4, true, L"Bb4"},
        {2, 3, false, L"B3"},
        {3, 3, false, L"C4"},
        {11, 0, true, L"Ab1"},
        {11, 0, false, L"G\u266F/Ab1"},
        {12, 3, false, L"A4"},
        {2, 0, false, L"B0"},
        {3, 0, false, L"C1"},
        {0, -1, false, L"A"},
        {12, -1, false, L"A"},
        {6, -1, false, L"D\u266F/Eb"},
        {5, -3, true, L"D"},
        {0, INT_MIN, false, L"A"},
        {2, INT_MAX, false, L"B2147483647"},
        {3, INT_MAX, false, L"C2147483648"},
        // A note outside 0 to 12 keeps the previous text and still gets its
        // octave, shifted like any note from 3 upwards.
        {13, 2, false, L"X3"},
        {-1, 2, false, L"X2"},
        {INT_MAX, 0, true, L"X1"},
        {INT_MIN, 0, false, L"X0"},
        {13, -1, false, L"X"},
        {INT_MIN, INT_MIN, false, L"X"},
        {INT_MAX, INT_MAX, false, L"X2147483648"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Text(c.note, c.octave, c.flatsOnly), WideString(c.expected))
            << "note " << c.note << " octave " << c.octave << " flats only " << c.flatsOnly;
}

TEST_F(NoteText, ReplacesLongerAndEmptyPreviousText) {
    EXPECT_EQ(Text(7, 2, false, L"G\u266F/Ab1234567890"), WideString(L"E3"));
    EXPECT_EQ(Text(7, 2, false, L""), WideString(L"E3"));
    EXPECT_EQ(Text(13, 2, false, L""), WideString(L"3"));
}

TEST_F(NoteText, LettersComeFromTheInstalledLocalizerAsTheyAre) {
    // German names B "H"; a localizer's text is used untrimmed and may be of
    // any length.
    struct German : vantrel::config::Localizer {
        WideString GetLocalizedString(const char* key) const override {
            if (std::strcmp(key, "$$$/tavro/MusicalNotes/B=B") == 0)
                return WideString(L"H");
            if (std::strcmp(key, "$$$/tavro/MusicalNotes/G=G") == 0)
                return WideString(L" Sol ");
            return vantrel::config::Localizer::GetLocalizedString(key);
        }
    } german;
    vantrel::config::Localizer::Install(&german);
    vantrel::platform::SetWindowsVersion(WindowsVersion{5, 1});
    static const struct {
        int note;
        int octave;
        bool flatsOnly;
        const wchar_t* expected;
    } kCases[] = {
        {2, 3, false, L"H3"},      {1, 4, false, L"A#/Hb4"},     {1, 4, true, L"Hb4"},          {0, 4, false, L"A4"},
        {10, 4, false, L" Sol 5"}, {9, 4, false, L"F#/ Sol b5"}, {11, -1, false, L" Sol #/Ab"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Text(c.note, c.octave, c.flatsOnly), WideString(c.expected)) << "note " << c.note;
}

TEST_F(NoteText, FailedAllocationLeavesThePreviousText) {
    for (const int note : {1, 4, 13}) {
        bool succeeded = false;
        for (std::size_t failing = 1; !succeeded; ++failing) {
            WideString text(L"previous text, long enough to live on the heap");
            vantrel::utility::FailAllocationAfter(failing);
            try {
                GetNoteString(text, note, 2, false);
                succeeded = true;
            } catch (const std::bad_alloc&) {
                EXPECT_EQ(text, WideString(L"previous text, long enough to live on the heap"))
                    << "note " << note << ", allocation " << failing << " failed";
            }
            vantrel::utility::FailAllocationAfter(0);
            ASSERT_LT(failing, 20u) << "the call should succeed once the injected failure comes too late";
        }
    }
}

TEST_F(NoteText, ShowsTheNoteOfAFrequency) {
    static const struct {
        float frequency;
        const wchar_t* expected;
    } kCases[] = {
        {440.0f, L"A4"}, {261.63f, L"C4"},       {277.18f, L"C\u266F/Db4"}, {27.5f, L"A0"},
        {27.4f, L"A"},   {20.0f, L"D\u266F/Eb"}, {28159.0f, L"A10"},
    };
    for (const auto& c : kCases) {
        int octave = 0;
        const int note = GetNoteFromFrequency(c.frequency, &octave);
        EXPECT_EQ(Text(note, octave, false), WideString(c.expected)) << c.frequency << " Hz";
    }
}

} // namespace
