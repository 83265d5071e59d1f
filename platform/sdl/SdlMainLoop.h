#pragma once

#include "platform/devices/LoopTurn.h"

namespace quarnel {

class SdlEventPump;

// Drives the live game's loop until a turn says the end. Natively the program sleeps in the
// wait for events between turns, woken by an event or the next tick's deadline. In a browser
// a timer set to the next deadline runs each turn, and the page's events that start or stop
// the game wake it; this never returns: the page runs the loop from then on, and what was
// made before the call stays in place for it.
void RunMainLoop(SdlEventPump& events, LoopTurn& turn);

}  // namespace quarnel
