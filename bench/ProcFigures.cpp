/*
 * Reads process and machine figures from /proc for the benchmark. Per-thread scheduler CPU time
 * and context switches are collected across /proc/PID/task, resident memory comes from the status
 * file, and the CPU model, core count and load averages describe the machine. A process that is
 * gone yields -1 or an empty map, because directory iteration fails quietly into an error_code.
 */
#include "ProcFigures.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ProcPath(pid_t pid)
{
    return "/proc/" + std::to_string(pid);
}

// The number after "Key:" in a status-like file; -1 when the key is absent.
long long StatusValue(const std::string& path, const std::string& key)
{
    std::ifstream file(path);
    std::string line;
    // The key must start the line and be followed directly by a colon, so
    // "voluntary_ctxt_switches" never matches the "nonvoluntary_ctxt_switches" line; stoll skips
    // the leading blanks and stops at " kB".
    while (std::getline(file, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stoll(line.substr(key.size() + 1));
    return -1;
}

std::string CpuModel()
{
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            // Skips the blanks after the colon: "model name\t: X" gives "X".
            return colon == std::string::npos ? line : line.substr(line.find_first_not_of(' ', colon + 1));
        }
    return "unknown CPU";
}

} // namespace

long long CpuNanoseconds(pid_t pid)
{
    std::error_code error;
    long long total = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(ProcPath(pid) + "/task", error)) {
        std::ifstream file(task.path() / "schedstat");
        long long running = 0;
        // The first number in schedstat is the thread's time on the CPU in nanoseconds; a thread
        // that ended between listing and reading is skipped.
        if (file >> running) {
            total += running;
            any = true;
        }
    }
    // -1 when no thread could be read, which includes a process that is gone.
    return any ? total : -1;
}

long long ResidentKilobytes(pid_t pid)
{
    return StatusValue(ProcPath(pid) + "/status", "VmRSS");
}

std::map<pid_t, long long> ContextSwitches(pid_t pid)
{
    std::map<pid_t, long long> switches;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(ProcPath(pid) + "/task", error)) {
        const std::string status = (task.path() / "status").string();
        const long long voluntary = StatusValue(status, "voluntary_ctxt_switches");
        const long long involuntary = StatusValue(status, "nonvoluntary_ctxt_switches");
        // Keyed by the task directory's name, which is the thread id; a thread whose status could
        // not be read is left out.
        if (voluntary >= 0 && involuntary >= 0)
            switches[std::stoi(task.path().filename().string())] = voluntary + involuntary;
    }
    return switches;
}

long long WakeupsBetween(const std::map<pid_t, long long>& before, const std::map<pid_t, long long>& after)
{
    long long wakeups = 0;
    for (const auto& [thread, count] : after) {
        // A thread missing from before counts from zero, and one missing from after adds nothing.
        const auto earlier = before.find(thread);
        wakeups += count - (earlier == before.end() ? 0 : earlier->second);
    }
    return wakeups;
}

std::string MachineDescription()
{
    std::ostringstream text;
    // Counts the processors online at the moment of the call.
    text << CpuModel() << ", " << sysconf(_SC_NPROCESSORS_ONLN) << " cores";
    return text.str();
}

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
