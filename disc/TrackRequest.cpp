/*
 * Turns the command line's track words into each title's TitleTrackChoice, and checks them before
 * anything is encoded. TrackRequestError is meant to run first. ChoiceFromRequest takes the words
 * as valid and simply notes a language that matches no track. ChoiceFromRequest filters the
 * title's picks, from its saved choice or else the default, by language. ChoiceByLanguages reuses
 * it to carry one title's choice over to another, by building a request from the languages that
 * choice took.
 */
#include "disc/TrackRequest.h"

#include "tracks/LanguageCodes.h"
#include "tracks/SubtitleText.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Parts are split on commas, trimmed and normalised through DvdLanguageCode, and empty parts are
// skipped: "de,,en " gives the codes of "de" and "en".
QStringList languagesOf(const QString& words)
{
    QStringList codes;
    for (const QString& word : words.split(QLatin1Char(','), Qt::SkipEmptyParts))
        codes << DvdLanguageCode(word.trimmed());
    return codes;
}

// A keyword passes only when it is the whole of the words, compared case by case. ",," has no
// parts and gets "no language given". Otherwise the first part without a code is named.
QString wordsError(const char* option, const QString& words, std::initializer_list<const char*> keywords)
{
    for (const char* keyword : keywords) {
        if (words == QLatin1String(keyword))
            return QString();
    }
    const QStringList parts = words.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("%1: no language given").arg(QLatin1String(option));
    for (const QString& part : parts) {
        if (DvdLanguageCode(part.trimmed()).isEmpty())
            return QStringLiteral("%1: '%2' is no language a DVD can label a track with")
                .arg(QLatin1String(option), part.trimmed());
    }
    return QString();
}

} // namespace

QString TrackRequestError(const TrackRequest& request)
{
    // Checks run in order (sound, subtitles, burn, files), and the first error found is the one
    // returned.
    QString error = wordsError("--audio", request.audio, {"all", "first"});
    if (error.isEmpty())
        error = wordsError("--subtitles", request.subtitles, {"all", "none"});
    if (error.isEmpty() && !request.burn.isEmpty() && DvdLanguageCode(request.burn).isEmpty())
        error = QStringLiteral("--burn-subtitles: '%1' is no language").arg(request.burn);
    for (const TrackRequest::File& file : request.files) {
        if (!error.isEmpty())
            break;
        if (!file.language.isEmpty() && DvdLanguageCode(file.language).isEmpty()) {
            error = QStringLiteral("--subtitle-file: '%1' (after %2) is no language a DVD can label subtitles with")
                        .arg(file.language, file.path);
        } else if (!QFileInfo::exists(file.path)) {
            error = QStringLiteral("--subtitle-file: no such file: %1").arg(file.path);
        } else {
            // Read whole now: a file that cannot be read or shows nothing is found before any
            // encode, not after the first title's.
            const SubtitleReading reading = ReadSubtitleFile(file.path);
            if (!reading.error.isEmpty())
                error = QStringLiteral("--subtitle-file: %1").arg(reading.error);
        }
    }
    return error;
}

TitleTrackChoice ChoiceFromRequest(const DiscTitle& title, const TrackRequest& request, QStringList& notes)
{
    TitleTrackChoice choice = title.tracks.chosen
                                  ? title.tracks
                                  : DefaultTrackChoice(title.source, title.facts.tracks, title.facts.audioChannels);
    // A default request leaves the title untouched, keeping chosen false and its tracks decided by
    // the probe. The default choice built above is then not used.
    if (request.isDefault())
        return title.tracks;
    const QString name = QFileInfo(title.source).fileName();
    const QList<TrackPick> allAudio = choice.audio;
    if (request.audio == QLatin1String("first")) {
        choice.audio = allAudio.mid(0, 1);
    } else if (request.audio != QLatin1String("all")) {
        choice.audio.clear();
        // Languages are taken in the order given, each with all its tracks in the source's order.
        // "de,en" over the tracks en1, de1, de2 gives de1, de2, en1. contains keeps a language
        // given twice from adding its tracks again.
        for (const QString& language : languagesOf(request.audio)) {
            for (const TrackPick& pick : allAudio) {
                if (pick.dvdLanguage == language && !choice.audio.contains(pick))
                    choice.audio << pick;
            }
            if (std::none_of(allAudio.cbegin(), allAudio.cend(),
                             [&](const TrackPick& pick) { return pick.dvdLanguage == language; }))
                notes << QStringLiteral("%1 has no sound in %2.").arg(name, LanguageName(language));
        }
        // A title without any of the languages keeps its first track rather than be silent.
        if (choice.audio.isEmpty())
            choice.audio = allAudio.mid(0, 1);
    }

    QList<TrackPick> allSubtitles = choice.subtitles;
    // The files come after the source's subtitles, so "all" lists them last, and a language can
    // pick a file as well as a stream.
    for (const TrackRequest::File& file : request.files)
        allSubtitles << SubtitleFilePick(file.path, file.language);
    if (request.subtitles == QLatin1String("none")) {
        choice.subtitles.clear();
    } else if (request.subtitles == QLatin1String("all")) {
        choice.subtitles = allSubtitles;
    } else {
        choice.subtitles.clear();
        for (const QString& language : languagesOf(request.subtitles)) {
            for (const TrackPick& pick : allSubtitles) {
                if (pick.dvdLanguage == language && !choice.subtitles.contains(pick))
                    choice.subtitles << pick;
            }
        }
    }
    // The old index would point at a different subtitle once the list is rebuilt, so subtitles
    // start off.
    choice.shownSubtitle = -1;
    if (!request.burn.isEmpty()) {
        const QString language = DvdLanguageCode(request.burn);
        // The first subtitle of that language is burned, looking among all of them, including any
        // left out by --subtitles. Without --burn-subtitles, a burned pick already in the title's
        // choice stays.
        const auto found = std::find_if(allSubtitles.cbegin(), allSubtitles.cend(),
                                        [&](const TrackPick& pick) { return pick.dvdLanguage == language; });
        if (found != allSubtitles.cend()) {
            choice.burned = *found;
            // Burned into the picture, they are not offered a second time.
            choice.subtitles.removeAll(*found);
        } else {
            notes << QStringLiteral("%1 has no subtitles in %2 to burn into the picture.")
                         .arg(name, LanguageName(language));
        }
    }
    choice.chosen = true;
    return choice;
}

TrackRequest::File SubtitleFileArgument(const QString& argument)
{
    const qsizetype colon = argument.lastIndexOf(QLatin1Char(':'));
    // The last colon is used, and only past the first character. For "C:\film.srt" the part after
    // it, "\film.srt", is neither a code nor a word, so the whole becomes the path. "film.srt:de"
    // gives film.srt in German.
    if (colon > 0) {
        const QString language = argument.mid(colon + 1);
        if (!DvdLanguageCode(language).isEmpty())
            return {QFileInfo(argument.left(colon)).absoluteFilePath(), language};
        // A word after the colon that is no language ("film.srt:xx") is kept as the language,
        // to be refused, unless the whole is the name of a file.
        static const QRegularExpression word(QStringLiteral("^[A-Za-z][A-Za-z_-]*$"));
        if (word.match(language).hasMatch() && !QFileInfo::exists(argument))
            return {QFileInfo(argument.left(colon)).absoluteFilePath(), language};
    }
    return {QFileInfo(argument).absoluteFilePath(), QString()};
}

TitleTrackChoice ChoiceByLanguages(const TitleTrackChoice& choice, const DiscTitle& target, QStringList& notes)
{
    // Each language is taken once, in the order its first pick had. Picks without a language are
    // skipped, since the other title's tracks cannot be matched to them.
    QStringList audio;
    for (const TrackPick& pick : choice.audio) {
        if (!pick.dvdLanguage.isEmpty() && !audio.contains(pick.dvdLanguage))
            audio << pick.dvdLanguage;
    }
    QStringList subtitles;
    for (const TrackPick& pick : choice.subtitles) {
        if (!pick.dvdLanguage.isEmpty() && !subtitles.contains(pick.dvdLanguage))
            subtitles << pick.dvdLanguage;
    }
    TrackRequest request;
    // Tracks without a language cannot be matched: the first sound track stands in for them.
    request.audio = audio.isEmpty() ? QStringLiteral("first") : audio.join(QLatin1Char(','));
    request.subtitles = subtitles.isEmpty() ? QStringLiteral("none") : subtitles.join(QLatin1Char(','));
    // Read against every track the other title has, not against what it had taken so far.
    DiscTitle fresh = target;
    fresh.tracks = TitleTrackChoice{};
    TitleTrackChoice carried = ChoiceFromRequest(fresh, request, notes);
    // With shownSubtitle at -1, value() gives an empty pick, so the language is empty and
    // subtitles start off. Otherwise the first carried subtitle in that language is shown.
    const QString shown = choice.subtitles.value(choice.shownSubtitle).dvdLanguage;
    carried.shownSubtitle = -1;
    for (qsizetype i = 0; i < carried.subtitles.size() && !shown.isEmpty(); ++i) {
        if (carried.subtitles[i].dvdLanguage == shown) {
            carried.shownSubtitle = int(i);
            break;
        }
    }
    return carried;
}
