#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Where a title's chapters begin, so that a remote's next and previous keys have somewhere to go.
inline constexpr qint64 kChapterSpacingMilliseconds = 5 * 60 * 1000;

// dvdauthor's "chapters" attribute of the title's vob: "00:00:00.00" alone for a title of
// one spacing (five minutes) or less, or whose play time is unknown; for a longer one also a mark
// every spacing before its end ("00:00:00.00,00:05:00.00,00:10:00.00"). Whole minutes; a
// spacing of 0 or less marks the start alone.
QString ChapterMarks(std::optional<qint64> playTimeMilliseconds,
                     qint64 spacingMilliseconds = kChapterSpacingMilliseconds);
