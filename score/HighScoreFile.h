#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Expected.h"
#include "platform/os/FileReplace.h"

namespace quarnel {

// Looked up relative to the current directory, so each player's start directory keeps its own.
inline constexpr const char* HighScoreFileName = "score.atb";

// What went wrong with the file, in the game's own terms; each has its own message.
enum class HighScoreError {
    NotFound,
    BadFileName,
    TooManyOpenFiles,
    AccessDenied,
    ReadError,
    DiskFull,
    NotNumeric,
    Other,  // any other system error; the message gives its number
};

struct HighScoreFailure {
    HighScoreError error = HighScoreError::Other;
    int systemError = 0;  // the errno behind it, for the message only; 0 when there is none

    bool operator==(const HighScoreFailure&) const = default;
};

// Reads the number at the start of the file. A file with nothing in it but blanks gives 0.
Expected<int32_t, HighScoreFailure> LoadHighScore(const std::filesystem::path& file) noexcept;

// Replaces the file with "<value>\r\n" through a side file and a rename, so that a failed or
// interrupted save leaves the old file whole (ReplaceFileContents: the side file is
// ReplaceSideFile, and tests stop a save part-way through `hook`). A symbolic link is written
// through; the file keeps its mode; a file the player may not write is refused, not replaced.
Expected<void, HighScoreFailure> SaveHighScore(const std::filesystem::path& file, int32_t value,
                                               ReplaceStepHook hook = nullptr) noexcept;

// Sorts a system errno into the game's errors.
HighScoreFailure HighScoreFailureFromErrno(int err) noexcept;

}  // namespace quarnel
