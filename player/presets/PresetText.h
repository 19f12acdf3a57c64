#pragma once

#include <QByteArray>
#include <QStringList>

// How the preset file's text is stored, remembered on read so that a write
// stores it the same way: a file made by another program in UTF-16 stays
// UTF-16, and a byte-order mark stays where it was.
enum class PresetEncoding {
    // UTF-8 without a mark; a line that is not valid UTF-8 is Windows-1252.
    Utf8,
    // The same, after a UTF-8 byte-order mark.
    Utf8WithMark,
    // UTF-16 after its byte-order mark, in either byte order.
    Utf16LE,
    Utf16BE,
};

struct PresetText {
    PresetEncoding encoding = PresetEncoding::Utf8;
    // The lines without their line ends.
    QStringList lines;
    // The file's own line end (its first one): a file made on Windows keeps
    // CRLF, one made here LF.
    QString lineEnd = QStringLiteral("\n");
};

// Only the file's first bytes can hold a byte-order mark; the character
// U+FEFF anywhere else is text of its line and is kept as it stands.
// CRLF, LF and a lone CR all end a line, as the Windows profile functions
// read them.
PresetText DecodePresetText(const QByteArray& bytes);

// The lines in the text's encoding, each ended by the text's line end,
// after the encoding's byte-order mark if it has one.
QByteArray EncodePresetText(const PresetText& text);
