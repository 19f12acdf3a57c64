/*
 * Sets up and controls the processes the desktop benchmark runs. PlayerCopy builds a throwaway
 * folder with the player, its two libraries, a link to the skin and a generated preset file, and
 * deletes the folder when the object is destroyed. RunningPlayerLock probes a per-user lock file
 * so the caller can refuse to run beside a live player. ChangedEnvironment builds the child
 * environment for StartProgram, which sends stdout and stderr to a log. StopProgram kills and
 * reaps, so each StartProgram call needs a later StopProgram or the child is never collected.
 */
#include "BenchPrograms.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace fs = std::filesystem;

PlayerCopy::PlayerCopy(const std::string& builtFolder)
{
    // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable array and
    // not a string literal.
    char name[] = "/tmp/solvane-bench-XXXXXX";
    if (!::mkdtemp(name))
        throw std::runtime_error(std::string("cannot make a temporary folder: ") + std::strerror(errno));
    m_folder = name;
    std::error_code error;
    // The error_code holds the first failure, and every later copy is skipped once it is set; the
    // cleanup below covers any partial state.
    for (const char* file : {"solvane", "libTessmod.so", "libContora.so"})
        if (!error)
            fs::copy_file(fs::path(builtFolder) / file, fs::path(m_folder) / file, error);
    // RES is linked, not copied, so every run shares the built folder's skin.
    if (!error)
        fs::create_directory_symlink(fs::path(builtFolder) / "RES", fs::path(m_folder) / "RES", error);
    if (error) {
        // Removes whatever was already copied before throwing, because the destructor does not run
        // when a constructor throws.
        fs::remove_all(m_folder, error);
        throw std::runtime_error("cannot copy the program folder " + builtFolder + ": " + error.message());
    }
    // A user's radio with every channel stored and named, tuned to one of
    // the first page, whose name the face shows: the start draws a full
    // first page and the station's name.
    constexpr int Channels = 60;
    // Frequencies step by 30 from 8720: channel 1 is 8750, channel 6 (the tuned one) is 8900,
    // channel 60 is 10520.
    const auto frequency = [](int channel) { return 8720 + 30 * channel; };
    const int tuned = frequency(6);
    std::ofstream presets(fs::path(m_folder) / "Solvane.cfg");
    presets << "[LastOne]\nLastChannel=" << tuned << "\n[Channel]\nNum=" << Channels << '\n';
    for (int channel = 1; channel <= Channels; ++channel)
        presets << channel << '=' << frequency(channel) << '\n';
    presets << "[Station]\n";
    for (int channel = 1; channel <= Channels; ++channel) {
        const int at = frequency(channel);
        // Only the tuned frequency is named "City Radio"; every other one is "Radio N" after its
        // channel number.
        presets << at << '=' << (at == tuned ? std::string("City Radio") : "Radio " + std::to_string(channel)) << '\n';
    }
}

PlayerCopy::~PlayerCopy()
{
    std::error_code error;
    fs::remove_all(m_folder, error);
}

std::string RunningPlayerLock()
{
    // The lock's folder is named by uid, so only this user's player is detected.
    const std::string lock = "/tmp/solvane-" + std::to_string(::getuid()) + "/SolvaneMutex.lock";
    // O_NOFOLLOW refuses a symlink at the lock path, and a file that is absent or unopenable reads
    // as no running player.
    const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    // A non-blocking lock fails with EWOULDBLOCK only when another process holds it; if this
    // process gets the lock, closing the descriptor releases it again.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held ? lock : std::string();
}

std::vector<std::string> ChangedEnvironment(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        // Drops each inherited variable whose name is a key in changes, whether the change sets or
        // removes it, so no name appears twice.
        if (!changes.count(variable.substr(0, variable.find('='))))
            environment.push_back(variable);
    }
    // An empty value only removes: {"SESSION_MANAGER", ""} strips the variable and adds nothing.
    for (const auto& [name, value] : changes)
        if (!value.empty())
            environment.push_back(name + "=" + value);
    return environment;
}

namespace {

std::vector<char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    // posix_spawn takes non-const char* arrays; the strings stay owned by texts, which must
    // outlive the returned pointers.
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    // The trailing null ends the array, as argv and envp require.
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

pid_t StartProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                   const std::string& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 1 becomes the log, opened for appending and created with mode 0600
    // when absent.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // stderr then duplicates the log descriptor, so both streams land in one file; this must
    // follow the open above.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::vector<char*> arguments = Pointers(command);
    const std::vector<char*> variables = Pointers(environment);
    pid_t program = 0;
    // arguments[0] is taken as a path and not searched in PATH, because this is posix_spawn and
    // not posix_spawnp.
    const int failed = ::posix_spawn(&program, arguments[0], &actions, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number rather than setting errno, hence strerror(failed).
    if (failed)
        throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(failed));
    return program;
}

// SIGKILL cannot be caught, so the program gets no chance to save state or clean up before it
// ends.
void StopProgram(pid_t program)
{
    ::kill(program, SIGKILL);
    // waitpid blocks until the child has exited and collects it, so it does not linger as a
    // zombie.
    int status = 0;
    ::waitpid(program, &status, 0);
}
