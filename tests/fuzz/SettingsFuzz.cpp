// Any bytes as the settings file. The parse must end, whatever the bytes, say each thing it
// skipped on one printable line that names a line of the file, and give the same again for the
// same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"

namespace {

[[noreturn]] void Fail(std::string_view what) {
    std::fprintf(stderr, "settings fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<quarnel::SettingsProblem> problems;
    const quarnel::Settings settings = quarnel::ParseSettings(text, problems);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    for (const quarnel::SettingsProblem& p : problems) {
        if (p.line < 1 || p.line > lines) Fail("a problem on no line of the file: " + p.what);
        if (p.what.empty()) Fail("a problem without a word on it");
    }
    for (const std::string& line : quarnel::DescribeProblems("f.toml", problems))
        for (unsigned char c : line)
            if (c < 0x20 || c == 0x7F) Fail("an unprintable byte in: " + line);
    // What was read is kept: the same bytes read again give the same settings.
    std::vector<quarnel::SettingsProblem> again;
    if (!(quarnel::ParseSettings(text, again) == settings) || !(again == problems))
        Fail("the same bytes read twice differ");
    return 0;
}
