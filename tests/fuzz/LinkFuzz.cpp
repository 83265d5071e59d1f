// Any bytes as a game link; or, after a first byte 0, any bytes as the deflated replay a link
// carries, so that the inflater sees streams of its own kind and not only what base64url
// happens to spell. A link that opens must hold at most 1 MiB and make a link that opens to the
// same text again; one that does not must be turned away with one printable line that says it
// is about the link.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/GameLink.h"
#include "replay/ReplayFile.h"

namespace {

constexpr size_t MaxErrorLength = 400;  // a quoted token is cut at 40 bytes
constexpr size_t RoundTripBytes = 64 << 10;

[[noreturn]] void Fail(std::string_view what) {
    std::fprintf(stderr, "link fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void CheckError(const std::string& error) {
    if (!error.starts_with("game link:")) Fail("the error does not name the link: " + error);
    if (error.size() > MaxErrorLength) Fail("the error is too long: " + error);
    for (char c : error)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            Fail("the error is not one printable line: " + error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string link;
    if (!bytes.empty() && bytes.front() == '\0') {
        bytes.remove_prefix(1);
        link = "https://example.org/q/#g=1." + quarnel::Base64Url(bytes);
    } else {
        link = bytes;
    }
    const auto text = quarnel::GameLinkText(link);
    if (!text) {
        CheckError(text.error());
        if (quarnel::LoadGameLink(link)) Fail("a link whose text is refused plays");
        return 0;
    }
    if (text->size() > quarnel::MaxGameLinkText) Fail("more than 1 MiB came out");
    // Compressing and parsing a mebibyte again would cost a hundred inputs of the usual size;
    // the bound is what is asked of a large one.
    if (text->size() > RoundTripBytes) return 0;
    const auto replay = quarnel::LoadGameLink(link);
    const auto again = quarnel::MakeGameLink("https://example.org/q/", *text);
    if (!again) Fail("no link is made of what a link held: " + again.error());
    if (quarnel::GameLinkText(*again) != *text) Fail("the link made again holds another text");
    const auto parsed = quarnel::ParseReplay(*text, "game link");
    if (parsed.has_value() != replay.has_value()) Fail("the link and its text parse apart");
    if (!replay) {
        CheckError(replay.error());
        if (replay.error() != parsed.error()) Fail("the link's error is not its text's");
    } else if (!(*replay == *parsed)) {
        Fail("the link plays another replay than its text");
    }
    return 0;
}
