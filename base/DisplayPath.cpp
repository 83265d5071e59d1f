/*
 * Turns paths and file tokens into one printable line for messages. Control bytes become \xNN, and
 * QuotedToken also escapes backslashes and every byte outside printable ASCII. DisplayPath keeps
 * only the tail of a long path. QuotedPath wraps that tail in quotes.
 */
#include "base/DisplayPath.h"

namespace quarnel {
namespace {

constexpr std::size_t MaxShown = 60;
constexpr std::string_view Cut = "...";
// Enough of a token to recognise it without letting one huge token flood the message.
constexpr std::size_t MaxQuotedBytes = 40;

// A UTF-8 continuation byte has the bit pattern 10xxxxxx.
bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsControl(unsigned char b) {
    return b < 0x20 || b == 0x7f;
}

// For example, byte 0x1b is written as the four characters \x1b.
void AppendHex(std::string& out, unsigned char b) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += "\\x";
    out += Hex[b >> 4];
    out += Hex[b & 0xf];
}

void AppendEscaped(std::string& out, std::string_view path) {
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (IsControl(b))
            AppendHex(out, b);
        else
            out += c;
    }
}

}  // namespace

std::string EscapedPath(std::string_view path) {
    std::string shown;
    AppendEscaped(shown, path);
    return shown;
}

std::string DisplayPath(std::string_view path) {
    if (path.empty()) return "''";
    std::string shown;
    if (path.size() > MaxShown) {
        // For a 100-byte path, from = 100 - 57 = 43, so "..." plus the last 57 bytes make 60.
        // Escaping can lengthen this, and skipping continuation bytes can shorten it.
        std::size_t from = path.size() - (MaxShown - Cut.size());
        while (from < path.size() && IsUtf8Continuation(path[from]))  // never half a letter
            ++from;
        shown = Cut;
        path.remove_prefix(from);
    }
    AppendEscaped(shown, path);
    return shown;
}

// Built by appends: GCC 12 under _FORTIFY_SOURCE (the package's flags) warns falsely of
// overlapping copies in `"'" + ... + "'"`.
std::string QuotedPath(std::string_view path) {
    std::string quoted(1, '\'');
    quoted += DisplayPath(path);
    quoted += '\'';
    return quoted;
}

std::string QuotedToken(std::string_view token) {
    const bool cut = token.size() > MaxQuotedBytes;
    // The 40-byte cut may split a letter, but any byte of 0x7f or above is hex-escaped, so no
    // broken character is printed.
    if (cut) token = token.substr(0, MaxQuotedBytes);
    std::string q(1, '\'');
    for (const char c : token) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\\')
            q += "\\\\";
        else if (b < 0x20 || b >= 0x7f)
            AppendHex(q, b);
        else
            q += c;
    }
    if (cut) q += Cut;
    q += '\'';
    return q;
}

}  // namespace quarnel
