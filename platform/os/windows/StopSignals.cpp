#include "platform/os/StopSignals.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace quarnel {
namespace {

std::atomic<bool> received{false};
std::atomic<bool> finished{false};

// Ctrl+C, Ctrl+Break, the console closed, logoff and shutdown: the handler runs on a thread of
// its own. For the last three Windows ends the process as soon as the handler returns, so it
// waits (within the few seconds Windows allows) for the game to have saved and closed.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    received = true;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    for (int waited = 0; waited < 450 && !finished; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TRUE;
}

}  // namespace

StopSignals::StopSignals() {
    received = false;
    finished = false;
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    finished = true;
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

bool StopSignals::Received() const {
    return received;
}

}  // namespace quarnel
