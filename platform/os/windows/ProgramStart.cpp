#include "platform/os/ProgramStart.h"

// windows.h first: shellapi.h needs what it defines.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/os/windows/Native.h"

namespace quarnel {
namespace {

bool Usable(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE;
}

// Points the runtime's stream and the system's standard handle at the console.
void ToConsole(std::FILE* stream, const wchar_t* device, const wchar_t* mode, DWORD which) {
    if (!::_wfreopen(device, mode, stream)) return;
    const intptr_t handle = ::_get_osfhandle(::_fileno(stream));
    if (handle != -1) ::SetStdHandle(which, reinterpret_cast<HANDLE>(handle));
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    // main's arguments went through the system's code page, which cannot hold every name.
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

void ConnectStandardStreams() {
    // A windowed program started from a console has no streams of its own unless they were
    // redirected; it borrows that console for what it prints, and starts no console of its own
    // when started from the desktop.
    const bool out = Usable(STD_OUTPUT_HANDLE);
    const bool err = Usable(STD_ERROR_HANDLE);
    if ((!out || !err) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) ToConsole(stdout, L"CONOUT$", L"w", STD_OUTPUT_HANDLE);
        if (!err) ToConsole(stderr, L"CONOUT$", L"w", STD_ERROR_HANDLE);
        if (!Usable(STD_INPUT_HANDLE)) ToConsole(stdin, L"CONIN$", L"r", STD_INPUT_HANDLE);
    }
    // The program's text is UTF-8; the console gets its own code page back at the end, as it
    // is the one cmd goes on with.
    static const UINT consolePage = ::GetConsoleOutputCP();
    if (consolePage != 0 && consolePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
        std::atexit([] { ::SetConsoleOutputCP(consolePage); });
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::_setmode(::_fileno(stdin), _O_BINARY);
}

}  // namespace quarnel
