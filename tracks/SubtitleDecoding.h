#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Subtitle files come in whatever encoding the editor that wrote them used: UTF-8 with or
// without a byte order mark, UTF-16 from Windows tools, and, in older files, one byte a
// character in Windows-1252 (or Latin-1). Nothing in an SRT file says which.
struct DecodedSubtitleText {
    QString text;
    // How it was read: "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE",
    // "Windows-1252" or "Latin-1"; for notes such as "film.srt read as Windows-1252".
    QString encoding;
    // Lines (from 1) of a text otherwise in UTF-8 that are not UTF-8 themselves, each read as
    // Windows-1252 (or Latin-1): a file put together from two sources. Empty for any other.
    QList<int> legacyLines;
};

// Reads the bytes by their byte order mark; without one, as UTF-16 when every other byte is
// zero, as UTF-8 when they are valid UTF-8, else as Windows-1252, or as Latin-1 when a byte
// Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) shows it is not that. The mark
// itself is not part of the text. Bytes that are not UTF-8 as a whole while some of their lines
// are (letters beyond ASCII written in UTF-8) are read line by line: each line in UTF-8 when it
// is valid UTF-8, in Windows-1252 (or Latin-1) when not; legacyLines names those.
DecodedSubtitleText DecodeSubtitleBytes(const QByteArray& bytes);
