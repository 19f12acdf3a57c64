/*
 * Runs a program through the shell with popen, with its arguments single-quoted, standard error
 * merged into the pipe and standard input from /dev/null. It collects everything printed and the
 * exit code, or -1 when popen fails or the program did not exit normally.
 */
#include "ProgramOutput.h"

#include <cstdio>
#include <sys/wait.h>

namespace {

std::string Quoted(const std::string& argument)
{
    std::string quoted = "'";
    for (const char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

ProgramOutput RunProgram(const std::vector<std::string>& arguments)
{
    std::string command;
    for (const auto& argument : arguments)
        command += Quoted(argument) + ' ';
    command += "2>&1 </dev/null";
    ProgramOutput output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char chunk[512];
    std::size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.text.append(chunk, got);
    const int status = pclose(pipe);
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}
