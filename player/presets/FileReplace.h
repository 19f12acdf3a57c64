#pragma once

#include <QByteArray>
#include <QString>

// Replaces the whole contents of the file at path (symbolic links, however
// many in a row, are followed to the file at the end of the chain and stay
// links), creating it when missing:
// - normally atomically: the bytes go to a new temporary file beside it
//   ("<name>.<8 hex digits>.tmp"), reach the disk, and the temporary file is
//   renamed over the old one, so a crash, a kill or a full disk never leaves
//   half a file; the folder reaches the disk too before it returns, so that
//   after a power cut the name holds the new file, not the old one;
// - when the folder refuses the temporary file but the file itself may be
//   written, in place. A write refused on the way (a full disk, the
//   file-size limit) then puts the old bytes back, but a crash or power loss
//   in the middle of it can leave a mix of old and new.
// A file that exists but is read-only, anything but a regular file in its
// place (a FIFO, a device, a folder), a chain of links without an end, or a
// write the system refuses throws PlatformError "Unable to write to <path>"
// and keeps the old file. A folder the disk refuses to sync after the rename
// throws it as well, though the new file is then in place already.
void ReplaceFileContents(const QString& path, const QByteArray& bytes);

// Removes the temporary files that writes to the file at path left behind
// when the process was killed on the way: regular files of the writer's
// exact name pattern only, never a folder or what a link points to. Call it
// only while no other writer of that file can be running.
void RemoveLeftoverTemporaryFiles(const QString& path);
