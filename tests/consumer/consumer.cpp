// Uses each public header of an installed Tavro, the way a host does, at
// the host's own language level: C++23 stays C++23.
#include <cstdio>

#include "Utility/AppLifecycle.h"
#include "Utility/MediaHandlers.h"
#include "Utility/MusicalNotes.h"
#include "Utility/TimeConversionUtils.h"

// 202002L is the value for C++20, so the build stops here if the library's exported settings pull
// the language level down to it.
static_assert(__cplusplus > 202002L, "the consumer's C++23 was replaced by an older level");

using namespace tavro::utility;

int main() {
    int announced = -1;
    // Connected before the notification so that the change reaches the lambda; announced keeps its
    // -1 if it does not.
    GetAppStateSignal().connect([&](AppState state) { announced = state; });
    NotifyAppStateChanged(kAppState_EventLoopRunning);

    WideString timecode;
    // 178710400 samples are 3723 seconds and 6400 samples at 48000 Hz. That is 01:02:03 and 4
    // frames of 1600 samples, a whole frame, so the way back can give the exact sample count.
    ConvertSamplesToTimecode(timecode, 178710400, 48000, kTimecodeFormat_SMPTE, 30, nullptr, false);
    std::int64_t samples = 0;
    ConvertTimecodeToSamples(samples, timecode, kTimecodeFormat_SMPTE, 48000, 30, nullptr, false);

    int octave = 0;
    const int a = GetNoteFromFrequency(440.0f, &octave);
    WideString note;
    GetNoteString(note, a, octave, false);

    WideString name;
    const bool named =
        TranslateToHumanReadableMediaHandler(GetNativeHandlerID(kNativePluginIndex_CodecWav).AsString(), name);

    const bool ok = announced == kAppState_EventLoopRunning && IsEventLoopRunning() &&
                    timecode == WideString(L"01:02:03:04") && samples == 178710400 && note == WideString(L"A4") &&
                    named && name == WideString(L"CodecWav");
    std::printf("%s\n", ok ? "consumer ok" : "consumer FAILED");
    return ok ? 0 : 1;
}
