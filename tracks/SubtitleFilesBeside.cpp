#include "tracks/SubtitleFilesBeside.h"

#include "tracks/LanguageCodes.h"
#include "tracks/SubtitleText.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

SubtitleKind kindOf(SubtitleFormat format)
{
    switch (format) {
    case SubtitleFormat::Srt: return SubtitleKind::Srt;
    case SubtitleFormat::Ass: return SubtitleKind::Ass;
    case SubtitleFormat::WebVtt: return SubtitleKind::WebVtt;
    }
    return SubtitleKind::Other;
}

} // namespace

std::optional<SubtitleTrack> SubtitleFileBeside(const QString& source, const QString& subtitleFile)
{
    const QFileInfo sourceInfo(source);
    const QFileInfo info(subtitleFile);
    const std::optional<SubtitleFormat> format = SubtitleFormatOfName(info.fileName());
    // "film.mkv" and "film.srt": the base name is all before the last dot, which may hold dots itself.
    const QString base = sourceInfo.completeBaseName() + QLatin1Char('.');
    if (!format || !info.fileName().startsWith(base) || info.fileName() == sourceInfo.fileName())
        return std::nullopt;

    SubtitleTrack track;
    track.file = info.absoluteFilePath();
    track.kind = kindOf(*format);
    // The words between the source's name and the extension: none in "film.srt".
    const QString afterBase = info.fileName().mid(base.size());
    const QString middle = afterBase.size() > info.suffix().size() ? afterBase.chopped(info.suffix().size() + 1)
                                                                   : QString();
    QStringList rest;
    for (const QString& word : middle.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        const QString lower = word.toLower();
        if (lower == QLatin1String("forced")) {
            track.forced = true;
        } else if (lower == QLatin1String("default")) {
            track.isDefault = true;
        } else if (track.language.isEmpty() && !DvdLanguageCode(word).isEmpty()) {
            track.language = word;
            track.dvdLanguage = DvdLanguageCode(word);
        } else {
            rest << word;
        }
    }
    track.title = rest.join(QLatin1Char('.'));
    return track;
}

QList<SubtitleTrack> SubtitleFilesBeside(const QString& source)
{
    const QFileInfo sourceInfo(source);
    // Every file is looked at: a name filter would read "[" or "*" in the source's name as a pattern.
    QStringList names = sourceInfo.absoluteDir().entryList(QDir::Files | QDir::Readable, QDir::NoSort);
    // By code points, not the locale's collation, so the order is the same on every machine.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    QList<SubtitleTrack> tracks;
    for (const QString& name : names) {
        if (auto track = SubtitleFileBeside(source, sourceInfo.absoluteDir().filePath(name)))
            tracks << *track;
    }
    return tracks;
}
