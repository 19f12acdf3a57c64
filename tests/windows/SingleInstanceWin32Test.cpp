// The named mutex: a second process is refused while the first holds the
// name, and the name is free again once its holder has ended, however it
// ended.

#include "SingleInstance.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Result = SingleInstanceClaim::Result;

// A name of this test run's own, so that runs side by side do not meet.
std::string UniqueName(const char* what)
{
    return std::string("SolvaneTest") + what + std::to_string(GetCurrentProcessId());
}

class Holder {
public:
    Holder(const std::string& name, bool hold)
    {
        char program[MAX_PATH];
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string folder(program);
        folder.resize(folder.find_last_of('\\') + 1);
        std::string commandLine = '"' + folder + "SingleInstanceHolder.exe\" " + name + (hold ? " hold" : "");
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        m_started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &m_process);
        if (m_started)
            CloseHandle(m_process.hThread);
    }
    ~Holder()
    {
        if (m_started) {
            TerminateProcess(m_process.hProcess, 9);
            WaitForSingleObject(m_process.hProcess, 10000);
            CloseHandle(m_process.hProcess);
        }
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool Started() const { return m_started; }

    // The exit code once the process has ended by itself, or -1.
    int ExitCode(DWORD waitMs = 10000) const
    {
        DWORD code = 0;
        if (WaitForSingleObject(m_process.hProcess, waitMs) != WAIT_OBJECT_0
            || !GetExitCodeProcess(m_process.hProcess, &code))
            return -1;
        return static_cast<int>(code);
    }

    // Ends the process the hard way, as a crash would.
    void Kill()
    {
        TerminateProcess(m_process.hProcess, 9);
        WaitForSingleObject(m_process.hProcess, 10000);
    }

private:
    bool m_started = false;
    PROCESS_INFORMATION m_process{};
};

bool NameExists(const std::string& name)
{
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    if (mutex)
        CloseHandle(mutex);
    return mutex != nullptr;
}

TEST(SingleInstanceWin32Test, ASecondProcessIsRefusedWhileTheFirstHoldsTheName)
{
    const std::string name = UniqueName("Refused");
    EXPECT_EQ(ClaimSingleInstance(name).result, Result::Claimed);
    Holder second(name, false);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.ExitCode(), static_cast<int>(Result::HeldElsewhere));
    EXPECT_EQ(ClaimSingleInstance(name).result, Result::HeldElsewhere);
}

TEST(SingleInstanceWin32Test, TheNameIsFreedWhenItsHolderEnds)
{
    const std::string name = UniqueName("Freed");
    Holder first(name, true);
    ASSERT_TRUE(first.Started());
    for (int i = 0; i < 200 && !NameExists(name); ++i)
        Sleep(50);
    ASSERT_TRUE(NameExists(name)) << "the holder never claimed the name";
    {
        Holder second(name, false);
        EXPECT_EQ(second.ExitCode(), static_cast<int>(Result::HeldElsewhere));
    }
    first.Kill();
    Holder third(name, false);
    EXPECT_EQ(third.ExitCode(), static_cast<int>(Result::Claimed));
}

} // namespace
