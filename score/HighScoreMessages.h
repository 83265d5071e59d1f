#pragma once

#include <filesystem>
#include <string>

#include "score/HighScoreFile.h"

namespace quarnel {

// The game's own line for a file error (UTF-8), as it has always read.
std::string HighScoreErrorText(const HighScoreFailure& failure);

// When the file failed: read at the start, or written at the close.
enum class HighScoreMoment { Load, Save };

// The whole message for the player: the game's own line, then in English what it means for the
// best score and what the player can do, wrapped for a message box.
std::string HighScoreMessage(const HighScoreFailure& failure, const std::filesystem::path& file,
                             HighScoreMoment moment);

// Why a file that could not be read was not saved over at the close.
std::string HighScoreKeptMessage(const std::filesystem::path& file);

}  // namespace quarnel
