#pragma once

#include "tracks/SourceTracks.h"

#include <QList>
#include <QString>

// Subtitle files beside a source that share its name: for "film.mkv", "film.srt",
// "film.en.srt", "film.fre.ass", "film.de.forced.vtt". The words between the name and the
// extension say the language (any form DvdLanguageCode knows: "en", "fre", "German"), whether the
// subtitles are forced ("forced") or the default ("default"); what is left is kept as the title
// ("film.en.sdh.srt": "sdh"). In the order of their names, by code points.
QList<SubtitleTrack> SubtitleFilesBeside(const QString& source);

// The same reading of one file's name against the source's; nothing when the name does not
// belong to the source or is not a subtitle file (SRT, ASS, SSA, WebVTT).
std::optional<SubtitleTrack> SubtitleFileBeside(const QString& source, const QString& subtitleFile);
