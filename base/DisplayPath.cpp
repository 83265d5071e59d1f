#include "base/DisplayPath.h"

namespace quarnel {
namespace {

constexpr std::size_t MaxShown = 60;
constexpr std::string_view Cut = "...";

bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string DisplayPath(std::string_view path) {
    if (path.empty()) return "''";
    std::string shown;
    if (path.size() > MaxShown) {
        std::size_t from = path.size() - (MaxShown - Cut.size());
        while (from < path.size() && IsUtf8Continuation(path[from]))  // never half a letter
            ++from;
        shown = Cut;
        path.remove_prefix(from);
    }
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            shown += "\\x";
            shown += Hex[b >> 4];
            shown += Hex[b & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace quarnel
