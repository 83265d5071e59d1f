/*
 * Makes each directory along a path in turn, stopping at the first that fails.
 */
#include "platform/os/Directories.h"

namespace quarnel {

Expected<void, MakeDirectoriesError> MakeDirectories(const std::filesystem::path& dir) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : dir) {
        // For "/a/b" this makes "/", "/a", then "/a/b". One that exists already passes.
        made /= part;
        if (const auto madeThis = MakeDirectory(made); !madeThis)
            return Unexpected(MakeDirectoriesError{made, madeThis.error()});
    }
    return {};
}

}  // namespace quarnel
