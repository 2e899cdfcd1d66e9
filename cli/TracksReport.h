#pragma once

#include "tracks/SourceTracks.h"

#include <QJsonObject>

// The sound tracks and subtitles of a source for `tamsel probe --json`: scripts choose tracks by
// what they hold ("audio": index, codec, channels, language, title; "subtitles": the stream's
// index or the file beside the source, kind, language, title). Languages as the source writes
// them and as DVD-Video will ("dvdLanguage", null when the disc leaves it unset).
QJsonObject TracksJson(const SourceTracks& tracks);
