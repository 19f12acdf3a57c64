#pragma once

#include <sys/types.h>

#include <map>
#include <string>

// What /proc tells of a running process and of the machine.

// CPU time of every thread the process has now, in nanoseconds (the
// scheduler's own account, finer than the clock ticks of utime and stime);
// -1 when the process is gone.
long long CpuNanoseconds(pid_t pid);

// Resident memory (VmRSS) in kilobytes; -1 when the process is gone.
long long ResidentKilobytes(pid_t pid);

// Voluntary plus involuntary context switches of each thread, by thread id:
// every switch is one wake-up of that thread.
std::map<pid_t, long long> ContextSwitches(pid_t pid);

// Wake-ups between two readings of ContextSwitches: threads that started in
// between count from zero, threads that ended are left out.
long long WakeupsBetween(const std::map<pid_t, long long>& before, const std::map<pid_t, long long>& after);

// "CPU model, N cores".
std::string MachineDescription();
// The load averages over 1, 5 and 15 minutes, as /proc gives them.
std::string LoadAverage();
