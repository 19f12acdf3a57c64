#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file a recording's Ogg pages go to. A page that does not fit whole
// (a full disk, a file too large) is taken back, so the file always ends on
// a whole page and stays readable to that point.
class PageFile {
public:
    PageFile() = default;
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // Creates the file; an existing one is never overwritten. 0, or the
    // errno value.
    int Create(const std::string& path);
    // False once a write has failed; nothing is written after that.
    bool Write(const unsigned char* page, std::size_t size);
    // Syncs and closes; 0, or the errno value of the first failure.
    int Close();
    // Removes the file (one that never got its headers).
    void Remove();

    std::uint64_t Bytes() const { return m_bytes; }
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_path;
    std::uint64_t m_bytes = 0;
    int m_error = 0;
};
