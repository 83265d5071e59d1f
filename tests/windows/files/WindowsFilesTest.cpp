// Windows' own file behaviour: devices by name, UTF-16 names, the read-only attribute, files
// held open by another program, and a save killed part-way. The other program is this test
// executable started again with QUARNEL_TEST_CHILD set, which does one thing and ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/DisplayPath.h"
#include "base/Utf8Path.h"
#include "platform/os/Directories.h"
#include "platform/os/StopSignals.h"
#include "replay/ReplayFile.h"
#include "replay/TraceOutput.h"
#include "score/DataDirectory.h"
#include "score/HighScoreFile.h"
#include "score/HighScoreMessages.h"
#include "settings/Settings.h"
#include "tests/ScratchDirectoryTest.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

constexpr UINT KilledStatus = 9;

std::wstring Variable(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(n);
    return value;
}

bool Exists(const fs::path& file) {
    return ::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// --- The child's side ---------------------------------------------------------------------------

// QUARNEL_TEST_CHILD is "hold SHARE FILE" (holds FILE open with that share mode until
// FILE.release appears, after making FILE.held) or "kill STEP FILE" (saves 777 to FILE and is
// killed at STEP).
[[noreturn]] void RunChild(const std::wstring& order) {
    const std::size_t first = order.find(L' ');
    const std::size_t second = order.find(L' ', first + 1);
    const std::wstring what = order.substr(0, first);
    const std::wstring arg = order.substr(first + 1, second - first - 1);
    const fs::path file = order.substr(second + 1);
    if (what == L"stop") {
        // A console of its own, so that the event goes to this process alone.
        StopSignals signals;
        if (!::GenerateConsoleCtrlEvent(std::stoul(arg), 0)) ::ExitProcess(6);
        for (int waited = 0; waited < 6000 && !signals.Received(); ++waited)
            ::Sleep(10);
        ::ExitProcess(signals.Received() ? 0 : 5);
    }
    if (what == L"hold") {
        const HANDLE held = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          std::stoul(arg), nullptr, OPEN_EXISTING, 0, nullptr);
        if (held == INVALID_HANDLE_VALUE) ::ExitProcess(3);
        fs::path ready = file, release = file;
        ready += L".held";
        release += L".release";
        ::CloseHandle(
            ::CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        for (int waited = 0; waited < 6000 && !Exists(release); ++waited)
            ::Sleep(10);
        ::CloseHandle(held);
        ::ExitProcess(0);
    }
    static ReplaceStep step;
    step = static_cast<ReplaceStep>(std::stoi(arg));
    const auto saved = SaveHighScore(file, 777, [](ReplaceStep at) {
        if (at == step) ::TerminateProcess(::GetCurrentProcess(), KilledStatus);
    });
    ::ExitProcess(saved ? 0 : 4);
}

// Before GoogleTest's main: a child does its one thing and never gets to the tests.
[[maybe_unused]] const bool isChild = [] {
    const std::wstring order = Variable(L"QUARNEL_TEST_CHILD");
    if (!order.empty()) RunChild(order);
    return false;
}();

// --- The parent's side --------------------------------------------------------------------------

class Child {
  public:
    explicit Child(const std::wstring& order, DWORD flags = 0) {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        ::SetEnvironmentVariableW(L"QUARNEL_TEST_CHILD", order.c_str());
        STARTUPINFOW start{};
        start.cb = sizeof start;
        std::wstring command = L"\"" + std::wstring(self) + L"\"";
        started_ = ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                                    nullptr, &start, &process_);
        ::SetEnvironmentVariableW(L"QUARNEL_TEST_CHILD", nullptr);
    }
    ~Child() {
        if (!started_) return;
        if (::WaitForSingleObject(process_.hProcess, 60000) != WAIT_OBJECT_0)
            ::TerminateProcess(process_.hProcess, 1);
        ::CloseHandle(process_.hProcess);
        ::CloseHandle(process_.hThread);
    }
    bool Started() const { return started_; }
    // Its exit status, once it has ended (generous: a busy machine under wine is slow).
    DWORD Wait() {
        EXPECT_EQ(::WaitForSingleObject(process_.hProcess, 60000), WAIT_OBJECT_0);
        DWORD status = STILL_ACTIVE;
        ::GetExitCodeProcess(process_.hProcess, &status);
        return status;
    }

  private:
    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

class WindowsFilesTest : public test::ScratchDirectoryTest {
  protected:
    fs::path Score() const { return dir_ / HighScoreFileName; }

    std::vector<std::wstring> Entries() const {
        std::vector<std::wstring> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().wstring());
        return names;
    }
};

// A replay that is no plain file is refused at once, by what it is; DOS device names are
// devices in every folder and with any extension.
TEST_F(WindowsFilesTest, ReplayRefusesDirectoriesAndDevices) {
    const std::string dir = Utf8FromPath(dir_);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir + "\\missing.qrp", "cannot read: No such file or directory"},
        {dir, "not a regular file (a directory)"},
        {"NUL", "not a regular file (a device)"},
        {"CON", "not a regular file (a device)"},
        {"COM1", "not a regular file (a device)"},
        {"lpt1", "not a regular file (a device)"},
        {dir + "\\nul.qrp", "not a regular file (a device)"},
        {dir + "\\Con .txt", "not a regular file (a device)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto loaded = LoadReplayFile(c.path);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), DisplayPath(c.path) + ": " + c.error);
    }
    // Names that only look like devices are files like any other.
    for (const char* name : {"CONSOLE.qrp", "COM10.qrp", "nulled.qrp"}) {
        WriteBytes(dir_ / name, "seed 5\n");
        const auto loaded = LoadReplayFile(dir + "\\" + name);
        ASSERT_TRUE(loaded) << name << ": " << loaded.error();
        EXPECT_EQ(loaded->seed, 5u);
    }
}

// Names in the program are UTF-8; on Windows they reach the system as UTF-16, whatever the
// code page, and come back in messages as they were.
TEST_F(WindowsFilesTest, NamesOutsideTheCodePage) {
    const fs::path folder = dir_ / L"Zo\u00eb \u65e5\u672c \u0416";
    const std::string folderText = Utf8FromPath(folder);
    ASSERT_NE(folderText.find("Zo\xc3\xab \xe6\x97\xa5\xe6\x9c\xac \xd0\x96"), std::string::npos);

    ASSERT_TRUE(MakeAndEnterDirectory(PathFromUtf8(folderText)));
    EXPECT_EQ(fs::current_path(), folder);
    fs::current_path(dir_);

    WriteBytes(folder / L"r\u00e9play.qrp", "seed 9\nstUp\n");
    const auto replay = LoadReplayFile(folderText + "\\r\xc3\xa9play.qrp");
    ASSERT_TRUE(replay) << replay.error();
    EXPECT_EQ(replay->seed, 9u);

    TraceOutput trace;
    ASSERT_TRUE(trace.Open(folderText + "\\tr\xc3\xa0"
                                        "ce.txt"));
    ASSERT_TRUE(trace.Finish());
    EXPECT_TRUE(Exists(folder / L"tr\u00e0ce.txt"));

    const fs::path score = folder / HighScoreFileName;
    ASSERT_TRUE(SaveHighScore(score, 4321));
    EXPECT_EQ(ReadBytes(score), "4321\r\n");
    EXPECT_EQ(LoadHighScore(score).value_or(0), 4321);
    const std::string message =
        HighScoreMessage({HighScoreError::NotFound, ENOENT}, score, HighScoreMoment::Load);
    EXPECT_NE(message.find("Zo\xc3\xab"), std::string::npos) << message;
}

// A read-only file is refused with the access text, as one without write permission is
// elsewhere, and is left as it was.
TEST_F(WindowsFilesTest, SaveRefusesAReadOnlyFile) {
    WriteBytes(Score(), "55\r\n");
    ASSERT_TRUE(::SetFileAttributesW(Score().c_str(), FILE_ATTRIBUTE_READONLY));
    const auto saved = SaveHighScore(Score(), 99);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().error, HighScoreError::AccessDenied);
    EXPECT_EQ(HighScoreErrorText(saved.error()), "ファイルへのアクセスが拒否されました");
    EXPECT_EQ(ReadBytes(Score()), "55\r\n");
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"score.atb"});
    ::SetFileAttributesW(Score().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A score file another program holds open is a failure that says so; nothing is lost, nothing
// is left beside it, and the save works once the other program lets go.
TEST_F(WindowsFilesTest, SaveFailsClearlyWhileAnotherProgramHoldsTheFile) {
    const struct {
        const char* name;
        DWORD share;
    } cases[] = {
        {"for itself", 0},
        {"letting others read", FILE_SHARE_READ},
        {"letting others read and write", FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Score(), "55\r\n");
        fs::path held = Score(), release = Score();
        held += L".held";
        release += L".release";
        Child holder(L"hold " + std::to_wstring(c.share) + L" " + Score().wstring());
        ASSERT_TRUE(holder.Started());
        for (int waited = 0; waited < 6000 && !Exists(held); ++waited)
            ::Sleep(10);
        ASSERT_TRUE(Exists(held));

        const auto saved = SaveHighScore(Score(), 99);
        ASSERT_FALSE(saved);
        const std::string message = HighScoreMessage(saved.error(), Score(), HighScoreMoment::Save);
        EXPECT_NE(message.find("in use by another program"), std::string::npos) << message;
        EXPECT_NE(message.find("The old file is unchanged"), std::string::npos) << message;

        WriteBytes(release, "");
        EXPECT_EQ(holder.Wait(), 0u);
        EXPECT_EQ(ReadBytes(Score()), "55\r\n");
        fs::remove(held);
        fs::remove(release);
        EXPECT_EQ(Entries(), std::vector<std::wstring>{L"score.atb"});
        ASSERT_TRUE(SaveHighScore(Score(), 99));
        EXPECT_EQ(ReadBytes(Score()), "99\r\n");
    }
}

// A save killed at any step leaves the old file or the new one, whole, and at most the one side
// file, which the next save takes over.
TEST_F(WindowsFilesTest, SaveKilledAtEachStepLeavesAWholeFile) {
    const struct {
        ReplaceStep step;
        const char* left;
        bool sideFile;
    } cases[] = {
        {ReplaceStep::Written, "55\r\n", true},
        {ReplaceStep::Synced, "55\r\n", true},
        {ReplaceStep::Renamed, "777\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        WriteBytes(Score(), "55\r\n");
        Child saver(L"kill " + std::to_wstring(static_cast<int>(c.step)) + L" " +
                    Score().wstring());
        ASSERT_TRUE(saver.Started());
        EXPECT_EQ(saver.Wait(), KilledStatus);
        EXPECT_EQ(ReadBytes(Score()), c.left);
        std::vector<std::wstring> expected{L"score.atb"};
        if (c.sideFile) expected.push_back(L"score.atb.tmp");
        std::vector<std::wstring> entries = Entries();
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, expected);

        ASSERT_TRUE(SaveHighScore(Score(), 88));
        EXPECT_EQ(ReadBytes(Score()), "88\r\n");
        EXPECT_EQ(Entries(), std::vector<std::wstring>{L"score.atb"});
    }
}

// Ctrl+C in the console is a stop, as SIGINT is on Linux: the game saves and ends at the next
// turn of its loop. (Wine sends no Ctrl+Break, nor the console's close, to check the others by.)
TEST(WindowsStopSignals, CtrlCIsAStop) {
    Child child(L"stop " + std::to_wstring(CTRL_C_EVENT) + L" -", CREATE_NEW_CONSOLE);
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(), 0u);
}

// The player's settings are kept beside the score of the Start menu's game, whatever
// XDG_CONFIG_HOME or HOME say (they are not Windows' own).
TEST(WindowsSettings, FileIsInTheApplicationDataFolder) {
    ::_putenv_s("XDG_CONFIG_HOME", "C:\\elsewhere");
    const auto file = SettingsFilePath();
    const auto dataHome = SystemDataHome();
    ::_putenv_s("XDG_CONFIG_HOME", "");
    ASSERT_TRUE(file && dataHome);
    EXPECT_EQ(file->filename(), "quarnel.toml");
    EXPECT_EQ(::CompareStringOrdinal(file->parent_path().c_str(), -1, dataHome->c_str(), -1, TRUE),
              CSTR_EQUAL)
        << file->string() << " beside " << dataHome->string();
}

}  // namespace
}  // namespace quarnel
