// Edit decision lists. The first byte chooses the rate and the reading, the
// rest is the list. Besides the sanitizers' verdict: a refusal names its line;
// every accepted list writes back byte for byte; a strict list written in the
// standard layout (its origins dropped) reads back to the same list (a lenient
// one may hold lines whose place alone gives them their meaning, such as a
// speed line after an FCM line, which is a note); checks and conforms finish,
// and a conformed list writes and reads back to its events.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzBytes.h"
#include "Timecode/Edl.h"
#include "TimecodeFuzzChecks.h"

using namespace tavro::timecode;

namespace {

constexpr const char* kRates[] = {"24", "25", "29.97", "29.97df", "23.976", "30", "59.94df", "50"};

bool SameList(const Edl& a, const Edl& b) {
    return a.title == b.title && a.rate == b.rate && a.notes == b.notes && a.events == b.events;
}

// The list with nothing of where it was read from.
Edl Anew(const Edl& list) {
    Edl copy = list;
    copy.origin = {};
    for (EdlEvent& event : copy.events)
        event.origin = {};
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes bytes(data, size);
    const auto choice = bytes.Take<std::uint8_t>();
    const std::string_view text = bytes.RestAsText();
    const EdlReadSettings settings{*FrameRate::Parse(kRates[choice % 8]),
                                   choice & 8 ? Reading::kLenient : Reading::kStrict};
    const Result<Edl> list = ReadEdl(text, settings);
    if (!list) {
        RequireGoodMessage(list.error(), text);
        Require(list.error().message.starts_with("line ") || list.error().message.starts_with("the list is empty"),
                "a refusal names its line", text);
        Require(text.find(list.error().text) != std::string_view::npos, "a refusal's text is a line of the list", text);
        return 0;
    }
    const Result<std::string> written = WriteEdl(*list);
    Require(written && *written == text, "an unchanged list writes back byte for byte", text);

    const Result<std::string> anew = WriteEdl(Anew(*list));
    Require(anew.ok(), "a list read can be written anew", text);
    if (settings.reading == Reading::kStrict) {
        const Result<Edl> again = ReadEdl(*anew, settings);
        Require(again && SameList(*again, *list), "a strict list written anew reads back to the same list", text);
    }

    for (const EdlFinding& finding : CheckEdl(*list))
        Require(!finding.message.empty(), "a finding says what it found", text);

    EdlConformSettings conform;
    conform.rate = *FrameRate::Parse(kRates[(choice >> 4) % 8]);
    conform.keep = choice & 128 ? Keep::kFrames : Keep::kInstant;
    const Result<EdlConformed> conformed = ConformEdl(*list, conform);
    if (!conformed) {
        RequireGoodMessage(conformed.error(), text);
        return 0;
    }
    Require(conformed->moves.size() == list->events.size(), "every event has its move", text);
    const Result<std::string> out = WriteEdl(conformed->list);
    if (!out) {
        // A conformed event may outgrow what a list can say (a day, or a length that is no longer one).
        Require(out.error().code == ErrorCode::kBadEdl, "a conformed list is written or refused as no list", text);
        return 0;
    }
    const Result<Edl> back = ReadEdl(*out, {conform.rate, Reading::kLenient});
    Require(back && back->events == conformed->list.events, "a conformed list reads back to its events", text);
    return 0;
}
