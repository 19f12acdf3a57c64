/*
 * Creates a uniquely named file in the system temporary folder and writes the given bytes to it.
 * The destructor deletes the file. Open hands out independent handles that share read and write
 * access, so Contents can read the file back while a handle is still open.
 */
#include "TemporaryFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

TemporaryFile::TemporaryFile(const std::vector<std::uint8_t>& contents)
{
    char folder[MAX_PATH];
    char name[MAX_PATH];
    // GetTempFileNameA creates the empty file itself when its unique number is 0.
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "slv", 0, name))
        throw std::runtime_error("no temporary file");
    m_path = name;
    // The stream closes when the constructor returns, so the bytes are already on disk before the
    // first Open.
    std::ofstream out(m_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
}

TemporaryFile::~TemporaryFile()
{
    DeleteFileA(m_path.c_str());
}

HANDLE TemporaryFile::Open(DWORD access) const
{
    return CreateFileA(m_path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::vector<std::uint8_t> TemporaryFile::Contents() const
{
    std::ifstream in(m_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
