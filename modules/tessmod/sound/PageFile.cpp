#include "sound/PageFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

PageFile::~PageFile()
{
    Close();
}

int PageFile::Create(const std::string& path)
{
    Close();
    m_path = path;
    m_bytes = 0;
    m_error = 0;
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (m_fd < 0)
        m_error = errno;
    return m_error;
}

bool PageFile::Write(const unsigned char* page, std::size_t size)
{
    if (m_fd < 0 || m_error != 0)
        return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(m_fd, page + done, size - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        // A write that makes no progress and reports nothing is a full disk.
        m_error = put < 0 ? errno : ENOSPC;
        // The page's start that did fit would be read as damage. Where even
        // cutting it off fails, readers skip it as a torn page.
        [[maybe_unused]] const int cut = ::ftruncate(m_fd, static_cast<off_t>(m_bytes));
        return false;
    }
    m_bytes += size;
    return true;
}

int PageFile::Close()
{
    if (m_fd < 0)
        return m_error;
    if (::fsync(m_fd) != 0 && m_error == 0)
        m_error = errno;
    if (::close(m_fd) != 0 && m_error == 0)
        m_error = errno;
    m_fd = -1;
    return m_error;
}

void PageFile::Remove()
{
    Close();
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}
