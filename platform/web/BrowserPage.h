#pragma once

// The page around the game in a browser (web/page.js); only the WebAssembly build has it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarnel::browser {

// The page is seen and its canvas has the keyboard.
bool PageActive();
// The game's message box, as a dialog in the page; false where the page has none.
bool ShowMessage(std::string_view title, std::string_view text);
// Full screen for the page's frame and status line, or back.
void ToggleFullScreen();
// Copies score.atb from the game's directory to the browser's storage.
void StoreScore();
// The loop runs: from now on the page may ask the game to keep what it must.
void Started();
// A tick's frame is on the canvas.
void Ticked();
// Whether the sound output is to run: it costs the page even in silence.
void SoundOutput(bool on);
// Whether it runs: the browser may hold it back until the player has done something.
bool SoundRunning();
// The score of the game that ended last, shown beside the game; none once the next starts.
void ShowLastGame(std::optional<int32_t> score);
// The player uses a keyboard or a pad: the touch buttons go away until the next touch.
void KeysOrPadUsed();
// The sound is off, or on again.
void ShowMuted(bool muted);
// The player has paused the game, or gone on.
void ShowPaused(bool paused);
// The page's mute button was pressed since the last call.
bool MuteAsked();
// Where a watched game stands, for the page's watch view (Module.quarnelWatch).
void ShowWatch(bool watching, uint64_t tick, uint64_t lastTick, int32_t score, bool paused,
               int speed);
// A game the player played to its end, for the page to keep (Module.quarnelGameKept).
void GameKept(std::string_view text, int32_t score, uint64_t ticks, std::string_view day);
// A turn of the loop soon, as after the page's own controls.
void Wake();

}  // namespace quarnel::browser
