// Any bytes as the score file. A load must give what the file's rules give (written out plainly
// below), or an error; whatever was loaded, and any other value, must save and load back
// exactly.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "score/HighScoreFile.h"

namespace {

namespace fs = std::filesystem;

fs::path gScoreFile;  // in a directory of this process's own

[[noreturn]] void Fail(std::string_view what) {
    std::fprintf(stderr, "score fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void WriteFile(std::string_view bytes) {
    std::ofstream out(gScoreFile, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) Fail("cannot write the scratch file");
}

std::string ReadFile() {
    std::ifstream in(gScoreFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int DigitValue(char c, int base) {
    int d = 99;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

// The value a load must give, or nothing where it must fail: blanks (codes up to 32) are skipped
// up to the item, an end or Ctrl-Z before it gives 0; the item runs to the next blank and is at
// most 32 long: a signed decimal, or hexadecimal after "$", "x", "X", "0x" or "0X"; it must fit
// a signed 32-bit number.
std::optional<int32_t> Expected(std::string_view bytes) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t start = 0;
    while (start < bytes.size() && blank(bytes[start]) && bytes[start] != 26)
        ++start;
    if (start == bytes.size() || bytes[start] == 26) return 0;
    size_t end = start;
    while (end < bytes.size() && !blank(bytes[end]))
        ++end;
    std::string_view item = bytes.substr(start, end - start);
    if (item.size() > 32) return std::nullopt;
    int64_t sign = 1;
    int base = 10;
    if (item[0] == '+' || item[0] == '-') {
        sign = item[0] == '-' ? -1 : 1;
        item.remove_prefix(1);
    } else if (item.starts_with("0x") || item.starts_with("0X")) {
        base = 16;
        item.remove_prefix(2);
    } else if (item[0] == '$' || item[0] == 'x' || item[0] == 'X') {
        base = 16;
        item.remove_prefix(1);
    }
    if (item.empty()) return std::nullopt;
    int64_t magnitude = 0;
    for (char c : item) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    const int64_t value = sign * magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

void CheckRoundTrip(int32_t value) {
    if (!quarnel::SaveHighScore(gScoreFile, value))
        Fail("saving " + std::to_string(value) + " failed");
    const std::string bytes = ReadFile();
    if (bytes != std::to_string(value) + "\r\n")
        Fail("saved " + std::to_string(value) + " as " + bytes);
    const auto loaded = quarnel::LoadHighScore(gScoreFile);
    if (!loaded || *loaded != value)
        Fail("saved " + std::to_string(value) + ", loaded " + std::to_string(loaded.value_or(0)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "quarnel-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail("cannot make a scratch directory");
    gScoreFile = fs::path(pattern) / "score.atb";
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gScoreFile.parent_path(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WriteFile(bytes);
    const auto loaded = quarnel::LoadHighScore(gScoreFile);
    const std::optional<int32_t> expected = Expected(bytes);
    if (loaded.has_value() != expected.has_value()) {
        Fail(expected ? "the load failed, expected " + std::to_string(*expected)
                      : "the load gave " + std::to_string(*loaded) + ", expected a failure");
    }
    if (expected && *loaded != *expected)
        Fail("the load gave " + std::to_string(*loaded) + ", expected " +
             std::to_string(*expected));

    // What a failed load leaves in the game is 0, and that too must save and load back.
    CheckRoundTrip(loaded.value_or(0));
    if (size >= sizeof(int32_t)) {  // a value from anywhere in the range, too
        int32_t any;
        std::memcpy(&any, data + size - sizeof any, sizeof any);
        CheckRoundTrip(any);
    }
    return 0;
}
