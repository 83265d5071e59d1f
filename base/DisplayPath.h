#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// How a path, or a word from a file, stands in what the program tells its user: on one
// printable line. Control bytes are escaped as \xNN; the player's own letters are kept.

// The path whole, control bytes escaped: for a message box, which has room for it.
std::string EscapedPath(std::string_view path);

// For a one-line error message: escaped, a long path cut to its end (where the file's name is),
// and an empty one read as ''.
std::string DisplayPath(std::string_view path);

// DisplayPath in single quotes, for a path inside a sentence.
std::string QuotedPath(std::string_view path);

// A word of the player's file in single quotes, with a backslash and every byte outside
// printable ASCII escaped, cut after its first 40 bytes.
std::string QuotedToken(std::string_view token);

}  // namespace quarnel
