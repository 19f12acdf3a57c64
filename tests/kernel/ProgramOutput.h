#pragma once

#include <string>
#include <vector>

// What a program printed (standard output and error together) and how it ended.
struct ProgramOutput {
    int exitCode = -1;
    std::string text;
};

ProgramOutput RunProgram(const std::vector<std::string>& arguments);
