#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quarnel {

// A path from the program's own text, which is UTF-8 everywhere, and back. On Windows a path
// is UTF-16, and a plain string would go through the system's code page instead.
inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace quarnel
