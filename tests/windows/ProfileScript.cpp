// Runs a script of preset-file operations through the Windows profile
// functions, so that PresetProfileTest can hold PresetFile against them.
//   ProfileScript <ini file> <script file>
// Each script line is one operation, its fields separated by tabs, in the
// ANSI code page:
//   read <section> <key> <default>    GetPrivateProfileStringA
//   int <section> <key> <default>     GetPrivateProfileIntA
//   write <section> <key> <value>     WritePrivateProfileStringA
//   erase <section>                   WritePrivateProfileStringA(section, NULL, NULL)
// and gives one line on standard output: the text read, the integer, or 1/0
// for a write or erase that succeeded or failed.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// The field at index, or "" past the last one.
std::string At(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string();
}

std::string Run(const std::string& file, const std::vector<std::string>& fields)
{
    const std::string op = At(fields, 0);
    const std::string section = At(fields, 1);
    const std::string key = At(fields, 2);
    const std::string value = At(fields, 3);
    if (op == "read") {
        std::vector<char> buffer(4096);
        const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), buffer.data(),
                                                      static_cast<DWORD>(buffer.size()), file.c_str());
        return std::string(buffer.data(), length);
    }
    if (op == "int")
        return std::to_string(static_cast<int>(
            GetPrivateProfileIntA(section.c_str(), key.c_str(), std::atoi(value.c_str()), file.c_str())));
    if (op == "write")
        return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) ? "1" : "0";
    if (op == "erase")
        return WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str()) ? "1" : "0";
    return "unknown operation " + op;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ProfileScript <ini file> <script file>\n");
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    std::ifstream script(argv[2], std::ios::binary);
    if (!script) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    // The profile functions look a name without a folder up in the Windows
    // folder; a full path keeps them on the file named.
    char full[MAX_PATH];
    if (!GetFullPathNameA(argv[1], MAX_PATH, full, nullptr))
        return 2;
    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string result = Run(full, Fields(line));
        std::fwrite(result.data(), 1, result.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
