#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// The programs the desktop benchmark starts, and what they need.

// A throwaway copy of the built program folder (the player, its two
// libraries and a link to the skin) with a preset file of 60 named channels, so
// the runs touch no real preset file. Removed with the object.
class PlayerCopy {
public:
    // Throws std::runtime_error when the copy cannot be made.
    explicit PlayerCopy(const std::string& builtFolder);
    ~PlayerCopy();
    PlayerCopy(const PlayerCopy&) = delete;
    PlayerCopy& operator=(const PlayerCopy&) = delete;

    const std::string& Folder() const { return m_folder; }
    std::string Program() const { return m_folder + "/solvane"; }

private:
    std::string m_folder;
};

// The lock file of a Solvane player that runs now for this user; empty when
// none does.
std::string RunningPlayerLock();

// This process's environment with `changes` applied (an empty value
// removes the variable).
std::vector<std::string> ChangedEnvironment(const std::map<std::string, std::string>& changes);

// Starts a program with its output going to `log`; throws when it cannot be
// started.
pid_t StartProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                   const std::string& log);

// Ends a program the benchmark started and collects it.
void StopProgram(pid_t program);
