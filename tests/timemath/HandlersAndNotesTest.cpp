// The handler table and the note spelling that the host adapters and the
// general interface share.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "TimeMath/HandlerTable.h"
#include "TimeMath/Pitch.h"

using namespace tavro::timemath;

namespace {

// Checks the lookup of media handlers by index, GUID text and name, and the spelling of musical
// notes. The handler tests walk the table by index and look each entry up again from its texts,
// then feed in near misses that must give nullopt. The note tests hand WriteNoteName a note, an
// octave and a letter function, and check that NoteOfFrequency answers in the same numbering.
TEST(MediaHandlerTable, LooksUpBothWays) {
    for (int index = 0; index < kMediaHandlerCount; ++index) {
        const std::string_view guid = MediaHandlerGuidText(index);
        const std::string_view name = MediaHandlerName(index);
        ASSERT_EQ(guid.size(), 36u);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(MediaHandlerOfGuidText(guid), index);
        EXPECT_EQ(MediaHandlerOfName(name), index);
        std::string upper(guid), lower(guid);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(MediaHandlerOfGuidText(std::string_view(upper)), index);
        EXPECT_EQ(MediaHandlerOfGuidText(std::string_view(lower)), index);
        const std::wstring wide(upper.begin(), upper.end());
        EXPECT_EQ(MediaHandlerOfGuidText(std::wstring_view(wide)), index);
    }
    for (const int outside : {-1, kMediaHandlerCount, 1 << 30}) {
        EXPECT_TRUE(MediaHandlerGuidText(outside).empty());
        EXPECT_TRUE(MediaHandlerName(outside).empty());
    }
}

TEST(MediaHandlerTable, RefusesWhatIsNoHandler) {
    // Entries fail on their length, on a missing hyphen or a non-hex character at the right length
    // of 36, or because a well-formed GUID belongs to no handler.
    static const char* const kNoGuid[] = {
        "",
        "90ea3263-ee0a-4aba-9173-cf5cdb20f46",
        "90ea3263-ee0a-4aba-9173-cf5cdb20f4677",
        "{90ea3263-ee0a-4aba-9173-cf5cdb20f46}",
        "90ea3263ee0a-4aba-9173-cf5cdb20f4677",
        "90ea3263-ee0a-4aba-9173-cf5cdb20f46g",
        "00000000-0000-0000-0000-000000000000",
        "90ea3263-ee0a-4aba-9173-cf5cdb20f468",
        " 90ea3263-ee0a-4aba-9173-cf5cdb20f46",
    };
    for (const char* text : kNoGuid)
        EXPECT_EQ(MediaHandlerOfGuidText(std::string_view(text)), std::nullopt) << text;
    EXPECT_TRUE(IsGuidText(std::string_view("00000000-0000-0000-0000-000000000000")));
    EXPECT_FALSE(IsGuidText(std::string_view("90ea3263-ee0a-4aba-9173-cf5cdb20f46g")));
    // U+0130 and U+212A fold to ASCII letters in some case mappings; not here.
    const std::wstring dotted = L"90ea3263-ee0a-4aba-9173-cf5cdb20f4\u01306";
    // The escape takes exactly four hex digits, so the text has 36 characters and its length
    // cannot reject it. Cutting U+0130 to its low byte would give 0x30, the digit 0, and make the
    // text look well formed.
    EXPECT_EQ(MediaHandlerOfGuidText(std::wstring_view(dotted)), std::nullopt);
    for (const char* name : {"codecwav", "CodecWav ", " CodecWav", "CodecWa", "CodecWavs", ""})
        EXPECT_EQ(MediaHandlerOfName(std::string_view(name)), std::nullopt) << name;
    // The explicit length of 9 keeps the NUL in the view; a comparison that stopped there would
    // find CodecWav.
    EXPECT_EQ(MediaHandlerOfName(std::string_view("CodecWav\0", 9)), std::nullopt);
}

// Indexes by the enumerator's value, so NoteLetter must run from A at 0 to G at 6.
std::string_view EnglishLetter(NoteLetter inLetter) {
    static constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G"};
    return kLetters[static_cast<int>(inLetter)];
}

TEST(NoteNames, SpellEveryNoteWithTheLettersGiven) {
    static const struct {
        // Notes count semitones from A, while the printed octave changes at C, so from note 3 on
        // it is one higher: note 3 in octave 3 is C4. Note 12 is A again, and octave -1 prints no
        // number. The step up from 2147483647 must not overflow an int.
        int note, octave;
        bool flatsOnly;
        const char* text;
    } kCases[] = {
        {0, 4, false, "A4"},  {1, 4, false, "A#/Bb4"}, {1, 4, true, "Bb4"}, {2, 4, false, "B4"},
        {3, 3, false, "C4"},  {4, 3, false, "C#/Db4"}, {4, 3, true, "Db4"}, {11, 3, false, "G#/Ab4"},
        {12, 3, false, "A4"}, {0, -1, false, "A"},     {3, -1, false, "C"}, {3, 2147483647, false, "C2147483648"},
    };
    for (const auto& c : kCases) {
        std::string text = "previous";
        WriteNoteName(text, c.note, c.octave, c.flatsOnly, EnglishLetter, '#');
        EXPECT_EQ(text, c.text) << c.note << " " << c.octave;
    }
    // A note outside the scale appends the octave to what was there.
    std::string text = "kept";
    WriteNoteName(text, 13, 3, false, EnglishLetter, '#');
    EXPECT_EQ(text, "kept4");
    WriteNoteName(text, -1, -1, false, EnglishLetter, '#');
    EXPECT_EQ(text, "kept4");
    // Localized letters of any length, and another sharp sign.
    std::wstring wide;
    WriteNoteName(
        wide, 4, 3, false, [](NoteLetter l) { return l == NoteLetter::kC ? std::wstring(L"Do") : std::wstring(L"Re"); },
        L'\u266F');
    EXPECT_EQ(wide, L"Do\u266F/Reb4");
}

TEST(NoteNames, NearestNoteOfAFrequency) {
    static const struct {
        float frequency;
        // 850 Hz lies 12 * log2(850 / 440) = 11.4 semitones above A, so note 11. 870 Hz gives 11.8
        // and rounds to 12 with the octave still 4, which WriteNoteName spells as A5. Octave -1
        // for 0 Hz leaves the number out there.
        int note, octave;
    } kCases[] = {
        {440.0f, 0, 4},    {261.63f, 3, 3}, {27.5f, 0, 0},   {0.0f, 0, -1},
        {28160.0f, 0, 10}, {850.0f, 11, 4}, {870.0f, 12, 4},
    };
    for (const auto& c : kCases) {
        int octave = -7;
        EXPECT_EQ(NoteOfFrequency(c.frequency, &octave), c.note) << c.frequency;
        EXPECT_EQ(octave, c.octave) << c.frequency;
    }
}

} // namespace
