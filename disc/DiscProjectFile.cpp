#include "disc/DiscProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <iterator>

namespace {

// The file says what it is, so that another program's JSON is not taken for a disc.
const QString kKind = QStringLiteral("tamsel-disc");

QString qualityName(Quality quality)
{
    return quality == Quality::Good ? QStringLiteral("good") : QStringLiteral("very high");
}

const QString kMenuChoiceNames[] = {QStringLiteral("automatic"), QStringLiteral("on"), QStringLiteral("off")};

QString menuChoiceName(MenuChoice choice)
{
    return kMenuChoiceNames[int(choice)];
}

QJsonObject menuJson(const DiscMenuSettings& m)
{
    QJsonObject menu;
    menu[QStringLiteral("show")] = menuChoiceName(m.choice);
    if (!m.title.isEmpty())
        menu[QStringLiteral("title")] = m.title;
    if (!m.theme.isEmpty())
        menu[QStringLiteral("theme")] = m.theme;
    if (!m.background.isEmpty())
        menu[QStringLiteral("background")] = m.background;
    return menu;
}

QJsonObject settingsJson(const DiscSettings& s)
{
    QJsonObject disc;
    disc[QStringLiteral("name")] = s.name;
    disc[QStringLiteral("tvStandard")] = NameOf(s.tvStandard);
    disc[QStringLiteral("capacity")] = CapacityText(s.capacityBytes);
    if (s.fixedVideoKbps)
        disc[QStringLiteral("videoBitrate")] = *s.fixedVideoKbps;
    else
        disc[QStringLiteral("videoBitrate")] = QStringLiteral("fill");
    disc[QStringLiteral("audioBitrate")] = s.audioKbps;
    disc[QStringLiteral("quality")] = qualityName(s.quality);
    disc[QStringLiteral("passes")] = s.twoPass ? 2 : 1;
    disc[QStringLiteral("chapterMinutes")] = s.chapterMinutes;
    disc[QStringLiteral("menu")] = menuJson(s.menu);
    return disc;
}

// Reads the values of one object; the first one that is wrong is named in error.
class FieldReader {
public:
    FieldReader(const QJsonObject& object, QString where, QString& error)
        : object_(object), where_(std::move(where)), error_(error)
    {
    }

    QString text(const QString& key, const QString& fallback = QString())
    {
        const QJsonValue value = object_.value(key);
        if (value.isUndefined())
            return fallback;
        if (!value.isString()) {
            wrong(key, QStringLiteral("text"));
            return fallback;
        }
        return value.toString();
    }

    int whole(const QString& key, int fallback, int least, int most)
    {
        const QJsonValue value = object_.value(key);
        if (value.isUndefined())
            return fallback;
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number != double(qint64(number)) || number < least || number > most) {
            wrong(key, QStringLiteral("a whole number from %1 to %2").arg(least).arg(most));
            return fallback;
        }
        return int(number);
    }

    void wrong(const QString& key, const QString& expected)
    {
        if (error_.isEmpty())
            error_ = QStringLiteral("%1\"%2\" should be %3").arg(where_, key, expected);
    }

    const QJsonObject& object() const { return object_; }

private:
    QJsonObject object_;
    QString where_;
    QString& error_;
};

DiscMenuSettings readMenu(const QJsonObject& object, const QDir& projectFolder, QString& error)
{
    DiscMenuSettings m;
    FieldReader menu(object, QStringLiteral("the menu's "), error);
    const QString choice = menu.text(QStringLiteral("show"), menuChoiceName(m.choice));
    const auto* named = std::find(std::begin(kMenuChoiceNames), std::end(kMenuChoiceNames), choice);
    if (named == std::end(kMenuChoiceNames))
        menu.wrong(QStringLiteral("show"), QStringLiteral("\"automatic\", \"on\" or \"off\""));
    else
        m.choice = MenuChoice(named - std::begin(kMenuChoiceNames));
    m.title = menu.text(QStringLiteral("title"));
    m.theme = menu.text(QStringLiteral("theme"));
    // A picture named relative to the project is found beside it, as the sources are. One that
    // is gone is not refused here: the menu falls back to its theme and says so.
    const QString background = menu.text(QStringLiteral("background"));
    if (!background.isEmpty())
        m.background = QDir::cleanPath(projectFolder.absoluteFilePath(background));
    return m;
}

DiscSettings readSettings(const QJsonObject& object, const QDir& projectFolder, QString& error)
{
    DiscSettings s;
    FieldReader disc(object, QStringLiteral("the disc's "), error);
    s.name = disc.text(QStringLiteral("name"));
    const QString standard = disc.text(QStringLiteral("tvStandard"), NameOf(s.tvStandard));
    if (standard == NameOf(TvStandard::Pal) || standard == NameOf(TvStandard::Ntsc))
        s.tvStandard = standard == NameOf(TvStandard::Ntsc) ? TvStandard::Ntsc : TvStandard::Pal;
    else
        disc.wrong(QStringLiteral("tvStandard"), QStringLiteral("\"PAL\" or \"NTSC\""));
    const QString capacity = disc.text(QStringLiteral("capacity"), CapacityText(s.capacityBytes));
    if (const std::optional<qint64> bytes = CapacityFromText(capacity))
        s.capacityBytes = *bytes;
    else
        disc.wrong(QStringLiteral("capacity"), QStringLiteral("\"dvd5\", \"dvd9\", \"mini\" or a number of bytes"));
    const QJsonValue bitrate = object.value(QStringLiteral("videoBitrate"));
    if (bitrate.isDouble())
        s.fixedVideoKbps = disc.whole(QStringLiteral("videoBitrate"), 0, 1, kDvdMaxBitrateKbps);
    else if (!bitrate.isUndefined() && bitrate.toString() != QLatin1String("fill"))
        disc.wrong(QStringLiteral("videoBitrate"), QStringLiteral("\"fill\" or kbit/s"));
    s.audioKbps = disc.whole(QStringLiteral("audioBitrate"), s.audioKbps, 32, 448);
    const QString quality = disc.text(QStringLiteral("quality"), qualityName(s.quality));
    if (quality == qualityName(Quality::Good) || quality == qualityName(Quality::VeryHigh))
        s.quality = quality == qualityName(Quality::Good) ? Quality::Good : Quality::VeryHigh;
    else
        disc.wrong(QStringLiteral("quality"), QStringLiteral("\"good\" or \"very high\""));
    s.twoPass = disc.whole(QStringLiteral("passes"), 2, 1, 2) == 2;
    s.chapterMinutes = disc.whole(QStringLiteral("chapterMinutes"), s.chapterMinutes, 1, 60);
    // Projects of format 1 have no menu: they get what a new project gets.
    const QJsonValue menu = object.value(QStringLiteral("menu"));
    if (menu.isObject())
        s.menu = readMenu(menu.toObject(), projectFolder, error);
    else if (!menu.isUndefined())
        disc.wrong(QStringLiteral("menu"), QStringLiteral("an object"));
    return s;
}

QString readError(const QString& file, const QString& what)
{
    return QStringLiteral("Cannot open the disc project %1: %2").arg(QDir::toNativeSeparators(file), what);
}

} // namespace

QByteArray DiscProjectJson(const DiscProject& project)
{
    QJsonArray titles;
    for (const DiscTitle& title : project.titles) {
        QJsonObject entry;
        entry[QStringLiteral("source")] = title.source;
        entry[QStringLiteral("name")] = title.name;
        // The default choice is not written: it follows the source's tracks as they are.
        if (title.tracks.chosen)
            entry[QStringLiteral("tracks")] = TitleTrackChoiceJson(title.tracks);
        titles.append(entry);
    }
    QJsonObject root;
    root[QStringLiteral("kind")] = kKind;
    root[QStringLiteral("format")] = kDiscProjectFormat;
    root[QStringLiteral("disc")] = settingsJson(project.settings);
    root[QStringLiteral("titles")] = titles;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

DiscProjectRead ReadDiscProject(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {std::nullopt, readError(file, in.errorString())};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &parseError);
    if (document.isNull())
        return {std::nullopt, readError(file, QStringLiteral("it is not a disc project (%1 at byte %2)")
                                                  .arg(parseError.errorString())
                                                  .arg(parseError.offset))};
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("kind")).toString() != kKind)
        return {std::nullopt, readError(file, QStringLiteral("it is not a disc project"))};
    const int format = root.value(QStringLiteral("format")).toInt(0);
    if (format > kDiscProjectFormat)
        return {std::nullopt,
                readError(file, QStringLiteral("it was saved by a newer Tamsel (format %1; this one reads up to %2)")
                                    .arg(format)
                                    .arg(kDiscProjectFormat))};
    if (format < 1)
        return {std::nullopt, readError(file, QStringLiteral("its format number is missing"))};

    QString error;
    DiscProject project;
    // A source named relative to the project is found beside it.
    const QDir projectFolder = QFileInfo(file).absoluteDir();
    project.settings = readSettings(root.value(QStringLiteral("disc")).toObject(), projectFolder, error);
    if (!root.value(QStringLiteral("titles")).isArray() && error.isEmpty())
        error = QStringLiteral("\"titles\" should be a list");
    QStringList missing;
    const QJsonArray titles = root.value(QStringLiteral("titles")).toArray();
    for (qsizetype i = 0; i < titles.size() && error.isEmpty(); ++i) {
        FieldReader entry(titles[i].toObject(), QStringLiteral("title %1's ").arg(i + 1), error);
        DiscTitle title;
        const QString source = entry.text(QStringLiteral("source"));
        if (source.isEmpty()) {
            entry.wrong(QStringLiteral("source"), QStringLiteral("the video's path"));
            break;
        }
        title.source = QDir::cleanPath(projectFolder.absoluteFilePath(source));
        title.name = entry.text(QStringLiteral("name"), DefaultTitleName(title.source));
        title.tracks = ReadTitleTrackChoice(entry.object().value(QStringLiteral("tracks")).toObject());
        if (!QFileInfo(title.source).isFile())
            missing << QStringLiteral("title %1: %2").arg(i + 1).arg(QDir::toNativeSeparators(title.source));
        project.titles << title;
    }
    if (!error.isEmpty())
        return {std::nullopt, readError(file, error)};
    if (!missing.isEmpty())
        return {std::nullopt,
                readError(file, QStringLiteral("these videos are missing:\n") + missing.join(QLatin1Char('\n')))};
    return {project, QString()};
}

QString SaveDiscProject(const QString& file, const DiscProject& project)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(DiscProjectJson(project)) < 0 || !out.commit())
        return QStringLiteral("Cannot save the disc project %1: %2")
            .arg(QDir::toNativeSeparators(file), out.errorString());
    return QString();
}
