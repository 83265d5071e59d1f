#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// A path as error messages show it: one printable line of sane length. Control bytes are
// escaped, a long path keeps only its end (where the file's name is), and an empty one reads
// as ''.
std::string DisplayPath(std::string_view path);

}  // namespace quarnel
