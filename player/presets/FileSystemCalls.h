#pragma once

#include <QString>

// The few file operations the preset writer needs that Qt does not offer.

// Forces what was written through the open file descriptor onto the disk.
bool SyncToDisk(int fd);

// Puts the file from in the place of the file to in one step: a reader sees
// either the old file or the new one, never a mix.
bool RenameOver(const QString& from, const QString& to);

// Forces the folder's list of names onto the disk, so that a rename or a
// removal in it outlives a power cut as the renamed file's bytes do; false
// when the disk refuses. Where the system offers no way to do it (a folder
// the user may not list, a file system without it) it is left to the system.
bool SyncFolder(const QString& folder);

// Opens the regular file at path (links followed) for reading, and for
// writing too when forWriting, as a C runtime file descriptor; -1 when it
// does not open or is anything else. A FIFO or a device found there is never
// waited on.
int OpenRegularFile(const QString& path, bool forWriting);

// Whether this user may write the file or create files in the folder at
// path, as the system would decide: a read-only mount refuses everyone,
// permission bits refuse everyone but the superuser.
bool MayWrite(const QString& path);

// A write past the process's file-size limit then fails as an error the
// writer reports ("Unable to write to ...") instead of ending the process.
void ReportFileSizeLimitAsError();
