#pragma once

namespace quarnel {

// What the window has to tell the game, in the game's own terms; the platform turns its own
// events into these.
enum class WindowEvent {
    Close,             // the player's close command: the close button, Alt+F4, a pad's Back+Start
    FocusGained,       // the game is the active application again
    FocusLost,         // another application (or page element) has the keyboard
    FullScreenSwitch,  // Alt+Enter: between full screen and a window
    MuteSwitch,        // the sound off, or on again
    PauseSwitch,       // the player stops the game where it stands, or goes on
    Redraw,            // the window was uncovered or resized: show the last frame again
    Suspend,           // the program may be ended without another word (a page hidden or
                       // unloaded): keep now what must be kept
    KeyPressed,        // a key went down that switches nothing (a move, or any other key)
    SettingsSaved,     // the player saved other settings while the game runs: apply them now
};

}  // namespace quarnel
