#pragma once

#include "FileStamp.h"
#include "PresetText.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The INI file that holds the presets, the station names and the last tuned
// frequency, read and written like the Windows profile functions do:
// - a missing file, section or key reads as the caller's default;
// - section and key names match without regard to case or surrounding
//   blanks (in the file or in the name asked for); the first section
//   and the first key of a name count, later duplicates are kept untouched;
// - values are trimmed of surrounding blanks when read, and then one pair of
//   matching quotes around them (" or ') is dropped; a value that would not
//   read back whole that way is written in double quotes;
// - a line with "=" is a key, also one starting with ";" (there is no
//   comment syntax); lines without "=", a "[" line without its "]" (a line
//   of the section before it), text before the first section and all other
//   sections are kept as they are;
// - a default is handed back without its trailing blanks;
// - the object keeps the text it last read for as long as the system
//   reports the file unchanged (same size, times and identity), so the many
//   keys an event reads cost one read of the file, and a change made by
//   another writer between two calls is still seen by the next (a file
//   changed within the clock's last tick is read again at every call);
// - every write replaces the whole file, atomically wherever the folder
//   allows it (see ReplaceFileContents); a write the system refuses throws
//   PlatformError "Unable to write to <full path>" and leaves the old file
//   as it was;
// - only a regular file (links followed) of at most 1 MiB
//   (MaxPresetFileBytes) is the presets: anything else at the path (a FIFO, a device, a folder, a
//   longer file) reads as a missing key, like a file that cannot be read,
//   and is never waited on; a write throws as above and leaves it alone;
// - text is written as UTF-8 with the file's own line ends (those of its
//   first line; LF for a new file); CRLF, LF and a lone CR all end a line;
//   a line whose bytes are not valid UTF-8 is read as Windows-1252, so names
//   written by older installations survive and are rewritten as UTF-8. A
//   file that starts with a byte-order mark (UTF-8, or UTF-16 in either byte
//   order) is read in that encoding and written back in it, mark included;
// - a line break inside a value written would split it into two lines, so it
//   is written as a blank.
class PresetFile {
public:
    using Entries = QList<QPair<QString, QString>>;

    // Binds to the file; the file need not exist.
    explicit PresetFile(QString path);

    const QString& Path() const { return m_path; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A decimal integer with an optional sign (blanks around it allowed) that
    // fits in 32 bits; anything else, hexadecimal included, gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

    // Creates the file, the section (at the end of the file) or the key (after
    // the last key of its section) as needed.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    // Removes every section of that name with all its lines. A file without
    // the section is left alone and not rewritten.
    void EraseSection(const QString& section);
    // Replaces every section of that name with one section holding exactly
    // these keys, in one atomic write: a refused write leaves the old section
    // whole. The section stays where its first occurrence was (at the end of
    // the file when it was missing).
    void ReplaceSection(const QString& section, const Entries& entries);

    // Several writes that belong together, made as one atomic write: each
    // key is set as WriteString sets it, then each section is replaced as
    // ReplaceSection replaces it. A refused write leaves the file as it was.
    struct Changes {
        struct Key {
            QString section;
            QString key;
            QString value;
        };
        QList<Key> keys;
        QList<QPair<QString, Entries>> sections;
    };
    void Write(const Changes& changes);

private:
    // The file's text as it stands; nullopt when the file exists but cannot
    // be read, is no regular file or is too long to be presets.
    const std::optional<PresetText>& Text() const;
    PresetText TextForWrite() const;
    void Save(const PresetText& text);

    QString m_path;
    // The text last read, and the stamp the file had then while it may be
    // trusted.
    mutable std::optional<FileStamp> m_stamp;
    mutable std::optional<PresetText> m_text;
};
