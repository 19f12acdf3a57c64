#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A file of its own in the system's temporary folder for one test, removed
// with the object. Stands in for a device where the transfers' bytes are to
// be seen.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::vector<std::uint8_t>& contents = {});
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return m_path; }
    // A new handle on the file; the caller closes it.
    HANDLE Open(DWORD access) const;
    std::vector<std::uint8_t> Contents() const;

private:
    std::string m_path;
};
