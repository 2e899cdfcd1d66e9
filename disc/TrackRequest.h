#pragma once

#include "disc/DiscProject.h"

#include <QList>
#include <QString>
#include <QStringList>

// A choice of tracks made by words rather than by ticking them, as `tamsel disc` takes it:
// the same words for every title, read against each title's own tracks.
struct TrackRequest {
    // "all" (the first 8), "first", or languages in the order wanted: "de,en".
    QString audio = QStringLiteral("all");
    // "all", "none", or languages: "en,fr".
    QString subtitles = QStringLiteral("all");
    // The language of the subtitles to burn into the picture; empty: none.
    QString burn;
    // Subtitle files for every title, each with its language (empty: from the file's name).
    struct File {
        QString path;
        QString language;
    };
    QList<File> files;

    bool isDefault() const
    {
        return audio == QLatin1String("all") && subtitles == QLatin1String("all") && burn.isEmpty()
               && files.isEmpty();
    }
};

// Why the words cannot be a choice ("--audio: 'xx' is no language"); empty when they can. Each
// subtitle file is read: one that cannot be, or holds no cue, is refused naming it.
QString TrackRequestError(const TrackRequest& request);

// The title's choice the words make; notes says what a title lacks ("film.mkv has no sound in
// French"), naming the source.
TitleTrackChoice ChoiceFromRequest(const DiscTitle& title, const TrackRequest& request, QStringList& notes);

// The choice made for one title carried to another by language: the other's sound tracks and
// subtitles in the languages taken, in the same order, the same language shown from the start.
// notes: what the other title lacks, naming its source.
TitleTrackChoice ChoiceByLanguages(const TitleTrackChoice& choice, const DiscTitle& target, QStringList& notes);

// "FILE" or "FILE:LANG" as --subtitle-file takes it; the language when what follows the last colon
// is one, or a word that is none (TrackRequestError refuses it) while the whole names no file.
TrackRequest::File SubtitleFileArgument(const QString& argument);
