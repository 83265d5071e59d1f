#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/os/File.h"
#include "platform/os/SystemError.h"
#include "replay/ReplayFile.h"

namespace quarnel {

// Writes a game being played as a replay file: the seed line, then the held states of each
// tick, equal neighbouring ticks folded into one line. Between flushes the file always reads
// as a whole replay of the ticks flushed so far.
class ReplayRecorder {
  public:
    ReplayRecorder() = default;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    ~ReplayRecorder();

    // Creates or empties the file and writes the seed line, after the line naming the day of
    // a day's game ("YYYY-MM-DD", or empty for none); the error reads "PATH: reason".
    Expected<void, std::string> Open(const std::string& path, uint32_t seed,
                                     std::string_view day = {});
    bool IsOpen() const { return file_.IsOpen(); }

    // One tick's states.
    void Add(InputStates held);
    // Puts every tick added so far into the file. After a failed write the recorder stops, and
    // this and every later call give that failure; the game it records goes on.
    Expected<void, std::string> Flush();
    // Flushes and closes; an error when anything was lost.
    Expected<void, std::string> Close();

  private:
    bool Write(const std::string& bytes, int64_t at);
    // Stops the recording for good with the system's reason.
    void Fail(const SystemError& error);
    Expected<void, std::string> Status() const;

    std::string path_;
    FileHandle file_;
    int64_t committed_ = 0;  // bytes of finished lines in the file
    std::string finished_;   // finished lines not yet written
    ReplayLine current_;     // the line still growing, written anew at each flush
    bool hasCurrent_ = false;
    std::string error_;  // why the recording stopped; empty while all is well
};

}  // namespace quarnel
