#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Expected.h"
#include "platform/os/File.h"
#include "platform/os/SystemError.h"

namespace quarnel {

// Why a whole file was not read.
struct WholeFileError {
    enum class Reason { System, NotPlainFile, TooLarge };

    Reason reason = Reason::System;
    SystemError system;               // System: what the system said
    FileKind kind = FileKind::Other;  // NotPlainFile: what it is instead
    uint64_t bytes = 0;               // TooLarge: its size, or what had come when it grew past

    bool operator==(const WholeFileError&) const = default;
};

// All of a plain file of at most maxBytes. Anything else is refused at once, never waited on.
Expected<std::string, WholeFileError> ReadWholeFile(const std::filesystem::path& path,
                                                    uint64_t maxBytes);

// All of standard input, whatever it is, to its end; a pipe too is held to maxBytes.
Expected<std::string, WholeFileError> ReadWholeStandardInput(uint64_t maxBytes);

}  // namespace quarnel
