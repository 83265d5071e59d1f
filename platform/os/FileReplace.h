#pragma once

#include <filesystem>
#include <string_view>

#include "base/Expected.h"
#include "platform/os/SystemError.h"

namespace quarnel {

// Points at which a replace can be stopped, for tests that kill one part-way.
enum class ReplaceStep { Written, Synced, Renamed };
using ReplaceStepHook = void (*)(ReplaceStep);

struct ReplaceError {
    // The file, or what stands where its side file goes, is not a plain file: the system had
    // nothing against it, and `system` is 0.
    bool notPlainFile = false;
    SystemError system;

    bool operator==(const ReplaceError&) const = default;
};

// Gives the file `content` through a side file, synced, and a rename, so that a failed or
// interrupted replace leaves the old file whole and a finished one survives a power cut. A
// symbolic link is written through and stays a link; the file keeps its mode (and owner, when
// root replaces it); a file the user may not write is refused, as a plain rewrite would be.
Expected<void, ReplaceError> ReplaceFileContents(const std::filesystem::path& file,
                                                 std::string_view content,
                                                 ReplaceStepHook hook = nullptr) noexcept;

// The side file a replace writes first: at most one is ever left behind by a replace that was
// killed, and the next one takes it over.
inline std::filesystem::path ReplaceSideFile(const std::filesystem::path& target) {
    std::filesystem::path side = target;
    side += ".tmp";
    return side;
}

}  // namespace quarnel
