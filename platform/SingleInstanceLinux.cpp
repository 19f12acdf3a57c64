#include "SingleInstanceLinux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The name may carry characters a file name cannot ("Global\Name").
std::string LockFileName(const std::string& name)
{
    std::string fileName;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        fileName += plain ? c : '_';
    }
    return fileName + ".lock";
}

SingleInstanceClaim Outcome(SingleInstanceClaim::Result result)
{
    return {result, {}};
}

SingleInstanceClaim Refusal(const std::string& problem)
{
    return {SingleInstanceClaim::Result::Refused, problem};
}

// Anyone else who could write into the folder could take the lock first, or
// plant a file that sends the program elsewhere.
bool IsPrivate(const struct stat& info, bool directory)
{
    return (directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    // The descriptor stays open, and its lock held, until the process ends.
    void Keep() { m_fd = -1; }

private:
    int m_fd;
};

}

std::string UserLockFolder()
{
    return "/tmp/solvane-" + std::to_string(::getuid());
}

SingleInstanceClaim ClaimSingleInstanceIn(const std::string& folder, const std::string& name)
{
    using Result = SingleInstanceClaim::Result;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Outcome(Result::Unguarded);

    // Opened without following a link, then checked through the open
    // descriptor: what is checked is what is used.
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const bool notAFolder = directory.Get() < 0 && (errno == ELOOP || errno == ENOTDIR);
    const std::string folderProblem =
        "Solvane does not start: its lock folder " + folder + " is not a folder that only this user owns and writes.";
    if (directory.Get() < 0)
        return notAFolder ? Refusal(folderProblem) : Outcome(Result::Unguarded);
    struct stat info {};
    if (::fstat(directory.Get(), &info) != 0)
        return Outcome(Result::Unguarded);
    if (!IsPrivate(info, true))
        return Refusal(folderProblem);

    const std::string fileName = LockFileName(name);
    Descriptor lock(
        ::openat(directory.Get(), fileName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    const bool isLink = lock.Get() < 0 && errno == ELOOP;
    const std::string fileProblem = "Solvane does not start: its lock file " + folder + "/" + fileName +
                                    " is a symbolic link or not a plain file of this user.";
    if (lock.Get() < 0)
        return isLink ? Refusal(fileProblem) : Outcome(Result::Unguarded);
    if (::fstat(lock.Get(), &info) != 0)
        return Outcome(Result::Unguarded);
    if (!IsPrivate(info, false))
        return Refusal(fileProblem);

    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
        return Outcome(errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unguarded);
    // The kernel drops the lock on any exit, so a crash leaves nothing stale.
    lock.Keep();
    return Outcome(Result::Claimed);
}

SingleInstanceClaim ClaimSingleInstance(const std::string& name)
{
    return ClaimSingleInstanceIn(UserLockFolder(), name);
}
