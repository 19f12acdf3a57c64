#include "FileSystemCalls.h"

#include <QDir>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

bool SyncToDisk(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

bool RenameOver(const QString& from, const QString& to)
{
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    return MoveFileExW(reinterpret_cast<const wchar_t*>(nativeFrom.utf16()),
                       reinterpret_cast<const wchar_t*>(nativeTo.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool SyncFolder(const QString&)
{
    // RenameOver moves with MOVEFILE_WRITE_THROUGH, which returns only once
    // the new name is on the disk; Windows offers no flush of a folder's
    // names beyond that.
    return true;
}

int OpenRegularFile(const QString& path, bool forWriting)
{
    const QString native = QDir::toNativeSeparators(path);
    const DWORD access = forWriting ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    // Shared for deleting too, so that another writer may still rename its
    // new file over this one while it is read.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a pipe or a
    // device is not a disk file.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), (forWriting ? _O_RDWR : _O_RDONLY) | _O_BINARY);
    if (fd < 0)
        CloseHandle(handle);
    return fd;
}

bool MayWrite(const QString& path)
{
    // Access lists, not the read-only flag, guard a folder such as Program
    // Files: only a real attempt tells. The probe goes away on close.
    const QString native = QDir::toNativeSeparators(path);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(native.utf16()));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        const QString probe = QDir::toNativeSeparators(QDir(path).filePath(QStringLiteral("Solvane.probe.tmp")));
        const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(probe.utf16()), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(handle);
        return true;
    }
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

void ReportFileSizeLimitAsError()
{
    // Windows has no file-size signal: a write past a quota already fails
    // as an error.
}
