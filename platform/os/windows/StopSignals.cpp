#include "platform/os/StopSignals.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace quarnel {
namespace {

std::atomic<bool> received{false};
std::atomic<bool> finished{false};
std::function<int()> closeAtSessionEnd;
bool windowsWatched = false;
constexpr const wchar_t* PreviousProcedure = L"quarnel.previous-window-procedure";

// Ctrl+C, Ctrl+Break and the console closed: the handler runs on a thread of its own. For a
// closed console Windows ends the process as soon as the handler returns, so it waits (within
// the few seconds Windows allows) for the game to have saved and closed.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    received = true;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    for (int waited = 0; waited < 450 && !finished; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TRUE;
}

// Logoff and shutdown come to a windowed program as messages to its windows, and the process
// may be ended as soon as the last one is answered: the game closes there and then.
LRESULT CALLBACK OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(::GetPropW(window, PreviousProcedure));
    if (message == WM_QUERYENDSESSION) {
        received = true;
        return TRUE;
    }
    if (message == WM_ENDSESSION && wParam) {
        received = true;
        if (auto close = std::exchange(closeAtSessionEnd, nullptr))
            ::ExitProcess(static_cast<UINT>(close()));
        return 0;
    }
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
}

BOOL CALLBACK Watch(HWND window, LPARAM) {
    // The hidden ones are the system's helpers (the input method's, say).
    if (!::IsWindowVisible(window) || ::GetPropW(window, PreviousProcedure)) return TRUE;
    const LONG_PTR previous =
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OnWindowMessage));
    if (previous) {
        ::SetPropW(window, PreviousProcedure, reinterpret_cast<HANDLE>(previous));
        windowsWatched = true;
    }
    return TRUE;
}

}  // namespace

StopSignals::StopSignals() {
    received = false;
    finished = false;
    windowsWatched = false;
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    finished = true;
    closeAtSessionEnd = nullptr;
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

bool StopSignals::Received() const {
    // The game's window is made after the handlers: it is watched from the first turn it is up.
    if (closeAtSessionEnd && !windowsWatched) ::EnumThreadWindows(::GetCurrentThreadId(), Watch, 0);
    return received;
}

void StopSignals::OnSessionEnd(std::function<int()> closeNow) {
    closeAtSessionEnd = std::move(closeNow);
}

}  // namespace quarnel
