/*
 * Builds the text shown to the player when the best score file fails, from a fixed first line for
 * each error followed by English advice that depends on whether the failure happened at load or at
 * save. HighScoreMessage gets the path from Shown and picks LoadAdvice or SaveAdvice, then wraps
 * only the advice, so the first line is never broken. SystemReason adds the system's own message
 * wherever an errno was recorded. HighScoreKeptMessage covers a close where the save was left out
 * because the file could not be read at the start.
 */
#include "score/HighScoreMessages.h"

#include <string_view>
#include <system_error>

#include "base/DisplayPath.h"
#include "base/Utf8Path.h"
#include "platform/os/SystemError.h"

namespace quarnel {
namespace {

constexpr std::size_t LineWidth = 64;  // a message box does not wrap lines by itself

// Breaks the text at blanks into lines of at most LineWidth bytes (a longer word, such as a
// path, stands on a line of its own).
std::string Wrap(std::string_view text) {
    std::string out;
    std::size_t lineStart = 0;
    while (!text.empty()) {
        // Each blank ends a word, so two blanks in a row give an empty word, and the doubled blank
        // is kept in the output.
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // With no blank left, the rest is the last word and the emptied text ends the loop.
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        // Only a line that already has text is checked for room, so the first word of each line is
        // added unmeasured; this is how a word longer than LineWidth comes to stand alone.
        if (out.size() > lineStart) {
            // The one is the joining blank: with 60 bytes on the line, a 3-byte word gives 64 and
            // fits, while a 4-byte word gives 65 and starts a new line.
            if (out.size() - lineStart + 1 + word.size() > LineWidth) {
                out += '\n';
                lineStart = out.size();
            } else {
                out += ' ';
            }
        }
        out += word;
    }
    return out;
}

// The full path, so that the player can find the file; escaped, as it is the player's own
// text.
std::string Shown(const std::filesystem::path& file) {
    // If the absolute path cannot be formed, the error is dropped and `full` is empty, so the path
    // as given is shown instead.
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(file, ignored);
    return EscapedPath(Utf8FromPath(full.empty() ? file : full));
}

std::string SystemReason(const HighScoreFailure& failure) {
    // With no errno recorded, nothing is added, so a message never ends in empty parentheses.
    return failure.systemError ? " (" + SystemError{failure.systemError}.Message() + ")" : "";
}

std::string LoadAdvice(const HighScoreFailure& failure, const std::string& path) {
    const std::string start = " The game starts with a best score of 0.";
    const std::string kept = start + " The file is left exactly as it is.";
    // DiskFull, ReadError and Other have no advice of their own and fall through to the general
    // read message, which adds the system's reason.
    switch (failure.error) {
        case HighScoreError::NotFound:
            return "The best score file " + path +
                   " does not exist yet. This is harmless and usual on a first start: the game "
                   "starts with a best score of 0 and makes the file when it closes.";
        case HighScoreError::NotNumeric:
            return "The best score file " + path +
                   " does not begin with a whole number the game can read (such as 12345)." + kept +
                   " Correct the number or remove the file to start afresh.";
        case HighScoreError::AccessDenied:
            return "The game may not read the best score file " + path +
                   ", or it is not a plain file." + kept +
                   " Check its permissions if you want the score back.";
        case HighScoreError::BadFileName:
            return "The best score file " + path +
                   " cannot be reached: a part of its path is not a folder, or the path is too "
                   "long." +
                   start;
        case HighScoreError::TooManyOpenFiles:
            return "The system had too many files open to read the best score file " + path + "." +
                   kept + " Start the game again later.";
        case HighScoreError::DiskFull:
        case HighScoreError::ReadError:
        case HighScoreError::Other:
            break;
    }
    // The general case reached by the three kinds that break out of the switch.
    return "The best score file " + path + " could not be read" + SystemReason(failure) + "." +
           kept;
}

std::string SaveAdvice(const HighScoreFailure& failure, const std::string& path) {
    const std::string again =
        " The old file is unchanged. Close the game again to quit without saving, or mend "
        "this first and then close.";
    switch (failure.error) {
        case HighScoreError::NotFound:
        // A missing entry and a bad path are both told to the player as a missing folder.
        case HighScoreError::BadFileName:
            return "The best score could not be saved: the folder of " + path + " does not exist." +
                   again;
        case HighScoreError::AccessDenied:
            return "The best score could not be saved: the game may not write " + path +
                   " or its folder." + again;
        case HighScoreError::DiskFull:
            return "The best score could not be saved: the disk holding " + path +
                   " is full. Free some space." + again;
        // The remaining kinds share the general message, which carries the system's reason where
        // there is one.
        case HighScoreError::TooManyOpenFiles:
        case HighScoreError::NotNumeric:
        case HighScoreError::ReadError:
        case HighScoreError::Other:
            break;
    }
    return "The best score could not be saved to " + path + SystemReason(failure) + "." + again;
}

}  // namespace

// Kept: "The box's first line is in Japanese" (docs/fidelity.md)
std::string HighScoreErrorText(const HighScoreFailure& failure) {
    // Every kind but Other returns its fixed line here; Other breaks out to the numbered line
    // below.
    switch (failure.error) {
        case HighScoreError::NotFound:
            return "ファイルが見つかりません";
        case HighScoreError::BadFileName:
            return "不正なファイル名です";
        case HighScoreError::TooManyOpenFiles:
            return "オープンしたファイルが多すぎます";
        case HighScoreError::AccessDenied:
            return "ファイルへのアクセスが拒否されました";
        case HighScoreError::ReadError:
            // The runtime's own number for a failed read.
            return "I/O エラー (100)";
        case HighScoreError::DiskFull:
            return "ディスクがいっぱいです";
        case HighScoreError::NotNumeric:
            return "入力値が数値ではありません";
        case HighScoreError::Other:
            break;
    }
    // Other shows the recorded errno in the parentheses, so a systemError of 5 gives "I/O エラー
    // (5)".
    return "I/O エラー (" + std::to_string(failure.systemError) + ")";
}

std::string HighScoreMessage(const HighScoreFailure& failure, const std::filesystem::path& file,
                             HighScoreMoment moment) {
    const std::string path = Shown(file);
    const std::string advice =
        moment == HighScoreMoment::Load ? LoadAdvice(failure, path) : SaveAdvice(failure, path);
    // The blank line keeps the fixed line apart from the wrapped advice.
    return HighScoreErrorText(failure) + "\n\n" + Wrap(advice);
}

std::string HighScoreKeptMessage(const std::filesystem::path& file) {
    return Wrap("The best score was not saved: " + Shown(file) +
                " could not be read when the game started, so it has been left exactly as it "
                "was.");
}

}  // namespace quarnel
