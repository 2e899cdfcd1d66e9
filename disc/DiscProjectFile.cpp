/*
 * Reads and writes a disc project as a JSON document, and checks what a save would replace.
 * Writing goes through settingsJson and menuJson into one indented object marked by its kind and
 * format. Reading first takes the file's bytes through readProjectDocument, which refuses anything
 * that is not a regular file of a project's size holding a JSON object of that kind. It then
 * checks the format number and hands the disc and each title to FieldReader-based readers, which
 * all share one error string that keeps only the first fault. SaveDiscProject asks
 * CheckDiscProjectTarget first and writes only over nothing or over a file that reads as a
 * project.
 */
#include "disc/DiscProjectFile.h"

#include "conversion/HeldNames.h"
#include "conversion/SourceFile.h"
#include "tracks/LanguageCodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>

namespace {

// The file says what it is, so that another program's JSON is not taken for a disc.
const QString kKind = QStringLiteral("tamsel-disc");
// Format numbers above this are no format a Tamsel ever wrote.
constexpr int kMostFormatNumber = 1000;
// A source has a few dozen streams at most; an index far above that is no stream of it.
constexpr int kMostStreamIndex = 9999;

QString qualityName(Quality quality)
{
    // Any quality other than Good is written as "very high"; readSettings maps the same two words
    // back.
    return quality == Quality::Good ? QStringLiteral("good") : QStringLiteral("very high");
}

// Each word's position is its MenuChoice value: menuChoiceName indexes by it and readMenu turns
// the found position back into the enum, so the words must stay in the enum's order.
const QString kMenuChoiceNames[] = {QStringLiteral("automatic"), QStringLiteral("on"), QStringLiteral("off")};

QString menuChoiceName(MenuChoice choice)
{
    return kMenuChoiceNames[int(choice)];
}

// Only the choice is always written; an empty title, theme or background is left out, and readMenu
// reads a missing one back as empty text.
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
    // Without a fixed rate the video fills the disc, written as "fill"; readSettings accepts
    // either a number or that word.
    if (s.fixedVideoKbps)
        disc[QStringLiteral("videoBitrate")] = *s.fixedVideoKbps;
    else
        disc[QStringLiteral("videoBitrate")] = QStringLiteral("fill");
    disc[QStringLiteral("audioBitrate")] = s.audioKbps;
    disc[QStringLiteral("quality")] = qualityName(s.quality);
    // Passes are written as a count, 2 for two-pass and 1 otherwise; reading takes only 2 as
    // two-pass.
    disc[QStringLiteral("passes")] = s.twoPass ? 2 : 1;
    disc[QStringLiteral("chapterMinutes")] = s.chapterMinutes;
    disc[QStringLiteral("menu")] = menuJson(s.menu);
    return disc;
}

// Reads the values of one object; the first one that is wrong is named in error.
class FieldReader {
public:
    // The reader holds a reference to error, so it must not outlive the string it reports into;
    // where is put before the key in each message, such as "the disc's ".
    FieldReader(const QJsonObject& object, QString where, QString& error)
        : object_(object), where_(std::move(where)), error_(error)
    {
    }

    // An absent key gives the fallback quietly; a present value that is not a string gives the
    // fallback and records an error.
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
        // A non-number becomes -1 here but is refused below by isDouble. A number is whole when
        // casting it to qint64 and back leaves it unchanged: 2.5 becomes 2 and is refused, while
        // 2.0 passes. It must then lie within least and most.
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number != double(qint64(number)) || number < least || number > most) {
            wrong(key, QStringLiteral("a whole number from %1 to %2").arg(least).arg(most));
            return fallback;
        }
        return int(number);
    }

    // Only the first fault of the whole read is kept, because every reader over the same error
    // string checks that it is still empty; later calls change nothing.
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
    // An absent "show" falls back to the default choice's own word, so it is found; any other
    // unknown text records the error and leaves the default choice.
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
    // Absent keys take the default's own text as fallback, so they pass the checks below and leave
    // the default; only unknown words are refused.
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
    // A numeric rate must be a whole number from 1 to kDvdMaxBitrateKbps. The word "fill" or no
    // key at all leaves the default, and any other text is refused.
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
    // An absent key gives 2, so the disc has two passes unless the file says 1.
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

// One sound track or subtitle as the project names it: a stream of the source or a file.
void checkPick(const QJsonValue& value, const QString& where, QString& error)
{
    if (!value.isObject()) {
        if (error.isEmpty())
            error = QStringLiteral("%1 should be an object").arg(where);
        return;
    }
    FieldReader pick(value.toObject(), where + QStringLiteral(": "), error);
    const QJsonValue file = pick.object().value(QStringLiteral("file"));
    // A pick with an "index", or with no "file", is a stream of the source and is checked as a
    // whole number from 0 to kMostStreamIndex. Otherwise it is a file, whose path must be
    // non-empty text.
    if (pick.object().contains(QStringLiteral("index")) || file.isUndefined())
        pick.whole(QStringLiteral("index"), -1, 0, kMostStreamIndex);
    else if (pick.text(QStringLiteral("file")).isEmpty())
        pick.wrong(QStringLiteral("file"), QStringLiteral("the subtitle file's path"));
    const QString language = pick.text(QStringLiteral("language"));
    // A language is optional, but one that is given must be one DvdLanguageCode knows.
    if (!language.isEmpty() && DvdLanguageCode(language).isEmpty())
        pick.wrong(QStringLiteral("language"), QStringLiteral("a language code such as \"en\""));
}

// The sound tracks and subtitles chosen for a title: every value one this program writes.
void checkTrackChoice(const QJsonValue& value, const QString& title, QString& error)
{
    // No "tracks" key means the default choice, with nothing to check.
    if (value.isUndefined())
        return;
    const QString where = title + QStringLiteral("tracks");
    if (!value.isObject()) {
        error = QStringLiteral("%1 should be an object").arg(where);
        return;
    }
    const QJsonObject choice = value.toObject();
    FieldReader tracks(choice, where + QStringLiteral(": "), error);
    qsizetype subtitles = 0;
    // Audio is looked at before subtitles; a value that is not a list ends the check at once, so
    // later keys are not looked at.
    for (const QString& key : {QStringLiteral("audio"), QStringLiteral("subtitles")}) {
        const QJsonValue list = choice.value(key);
        if (list.isUndefined())
            continue;
        if (!list.isArray()) {
            tracks.wrong(key, QStringLiteral("a list"));
            return;
        }
        const QJsonArray picks = list.toArray();
        for (qsizetype i = 0; i < picks.size(); ++i)
            checkPick(picks[i], QStringLiteral("%1: \"%2\" %3").arg(where, key).arg(i + 1), error);
        if (key == QLatin1String("subtitles"))
            subtitles = picks.size();
    }
    // The shown subtitle is -1 for none or an index into the subtitles list: with 3 subtitles it
    // may be -1 to 2, and with none only -1.
    tracks.whole(QStringLiteral("shownSubtitle"), -1, -1, int(subtitles) - 1);
    const QJsonValue burned = choice.value(QStringLiteral("burnedSubtitle"));
    if (!burned.isUndefined())
        checkPick(burned, where + QStringLiteral(": \"burnedSubtitle\""), error);
}

// The document of a project file, or why the file is none, read without waiting and without
// taking more than a project's size into memory.
struct ProjectDocument {
    QJsonObject root;
    QString error;
};

ProjectDocument readProjectDocument(const QString& file)
{
    // The path is first looked at without opening it, so a folder, FIFO or device is named and
    // refused before anything reads from it.
    const PathFacts facts = FactsOfPath(file);
    switch (facts.kind) {
    case PathFacts::Kind::Missing:
        return {{}, QStringLiteral("there is no such file")};
    case PathFacts::Kind::Unreachable:
        return {{}, facts.error};
    case PathFacts::Kind::File:
        break;
    default:
        return {{}, QStringLiteral("it is %1, not a disc project").arg(KindName(facts.kind))};
    }
    const QString tooLarge = QStringLiteral("it is too large to be a disc project (%1 MB; a project is at most %2 MB)");
    if (facts.size > kMostDiscProjectBytes)
        return {{}, tooLarge.arg((facts.size + 999'999) / 1'000'000).arg(kMostDiscProjectBytes / 1'000'000)};
    // Not blocking, should the file have been replaced by a FIFO since it was looked at.
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {{}, QString::fromLocal8Bit(std::strerror(errno))};
    struct stat status {};
    // The descriptor is checked again for a regular file, since the path may have changed between
    // the look and the open. On failure it is closed here, because no QFile owns it yet.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {{}, QStringLiteral("it is not a regular file, not a disc project")};
    }
    QFile in;
    // From here QFile owns the descriptor and closes it when it goes.
    if (!in.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {{}, in.errorString()};
    // One byte more than the limit is asked for, so a file that grew past the limit since it was
    // looked at is caught by the size of what was read.
    const QByteArray text = in.read(kMostDiscProjectBytes + 1);
    if (text.size() > kMostDiscProjectBytes)
        return {{}, tooLarge.arg(QStringLiteral("over %1").arg(kMostDiscProjectBytes / 1'000'000))
                        .arg(kMostDiscProjectBytes / 1'000'000)};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (document.isNull())
        return {{}, QStringLiteral("it is not a disc project (%1 at byte %2)")
                        .arg(parseError.errorString())
                        .arg(parseError.offset)};
    // Valid JSON that is not an object, or that lacks the kind marker, is refused without saying
    // more.
    if (!document.isObject() || document.object().value(QStringLiteral("kind")).toString() != kKind)
        return {{}, QStringLiteral("it is not a disc project")};
    return {document.object(), QString()};
}

// The format number, or why it is none this program reads.
QString formatProblem(const QJsonValue& value)
{
    if (value.isUndefined())
        return QStringLiteral("its format number is missing");
    const double number = value.toDouble(-1);
    // The format must be a whole number from 1 to kMostFormatNumber, so 2.5, 0 and 1001 are
    // refused as no format at all. A value such as 3 is a real format from a newer program and
    // gets the message below.
    if (!value.isDouble() || number != std::floor(number) || number < 1 || number > kMostFormatNumber)
        return QStringLiteral("\"format\" should be a small whole number (this Tamsel reads formats 1 to %1)")
            .arg(kDiscProjectFormat);
    if (number > kDiscProjectFormat)
        return QStringLiteral("it was saved by a newer Tamsel (format %1; this one reads up to %2)")
            .arg(int(number))
            .arg(kDiscProjectFormat);
    return QString();
}

} // namespace

// Titles are written in their order, each with its source, its name and, when chosen, its tracks.
// The format written is kDiscProjectFormat.
QByteArray DiscProjectJson(const DiscProject& project)
{
    QJsonArray titles;
    for (const DiscTitle& title : project.titles) {
        QJsonObject entry;
        // A source reached through a link of its own is saved by the name its file has.
        entry[QStringLiteral("source")] = HeldName(title.source);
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

// Checks run in a set order: the file, the format, the disc's settings, the titles list and its
// count, then each title up to the first fault. Missing sources do not stop the loop: they are
// gathered and told together, and only when nothing else was wrong.
DiscProjectRead ReadDiscProject(const QString& file)
{
    const ProjectDocument document = readProjectDocument(file);
    if (!document.error.isEmpty())
        return {std::nullopt, readError(file, document.error)};
    const QJsonObject& root = document.root;
    if (const QString wrongFormat = formatProblem(root.value(QStringLiteral("format"))); !wrongFormat.isEmpty())
        return {std::nullopt, readError(file, wrongFormat)};

    QString error;
    DiscProject project;
    // A source named relative to the project is found beside it.
    const QDir projectFolder = QFileInfo(file).absoluteDir();
    project.settings = readSettings(root.value(QStringLiteral("disc")).toObject(), projectFolder, error);
    if (!root.value(QStringLiteral("titles")).isArray() && error.isEmpty())
        error = QStringLiteral("\"titles\" should be a list");
    QStringList missing;
    const QJsonArray titles = root.value(QStringLiteral("titles")).toArray();
    // Before any source is looked at: a project of thousands of titles is refused at once.
    if (titles.size() > kMostTitles && error.isEmpty())
        error = QStringLiteral("\"titles\" holds %1 titles; a disc holds at most %2").arg(titles.size()).arg(kMostTitles);
    for (qsizetype i = 0; i < titles.size() && error.isEmpty(); ++i) {
        const QString where = QStringLiteral("title %1's ").arg(i + 1);
        // A title that is not an object reads as an empty one, and is then refused for having no
        // source.
        FieldReader entry(titles[i].toObject(), where, error);
        DiscTitle title;
        const QString source = entry.text(QStringLiteral("source"));
        if (source.isEmpty()) {
            entry.wrong(QStringLiteral("source"), QStringLiteral("the video's path"));
            break;
        }
        title.source = QDir::cleanPath(projectFolder.absoluteFilePath(source));
        // A name the file system holds in bytes that are not UTF-8 is found by what it reads as.
        if (const QString reachable = ReachableName(title.source); !reachable.isEmpty())
            title.source = reachable;
        // With no name in the file, the title takes DefaultTitleName of its resolved source.
        title.name = entry.text(QStringLiteral("name"), DefaultTitleName(title.source));
        const QJsonValue tracks = entry.object().value(QStringLiteral("tracks"));
        // The tracks are checked into the shared error and then read; an absent value reads as an
        // empty object.
        checkTrackChoice(tracks, where, error);
        title.tracks = ReadTitleTrackChoice(tracks.toObject());
        // What is there but is no video (a folder, a FIFO) is named when the titles are probed.
        if (!QFileInfo::exists(title.source))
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

DiscProjectTarget CheckDiscProjectTarget(const QString& file)
{
    const QString shown = QDir::toNativeSeparators(file);
    const PathFacts facts = FactsOfPath(file);
    // Nothing at the path gives the default Free target, with no refusal and no question.
    if (facts.kind == PathFacts::Kind::Missing)
        return {};
    const QString refusal = QStringLiteral("The disc project is not saved: %1 %2, and it is kept as it is");
    if (facts.kind == PathFacts::Kind::Unreachable)
        return {DiscProjectTarget::Kind::Other,
                QStringLiteral("The disc project is not saved: %1 cannot be reached: %2").arg(shown, facts.error), {}};
    if (facts.kind != PathFacts::Kind::File)
        return {DiscProjectTarget::Kind::Other, refusal.arg(shown, QStringLiteral("is ") + KindName(facts.kind)), {}};
    // Only the file's kind is looked at, not its format: a project of a newer format still counts
    // as a project, and is replaced only after the question.
    const ProjectDocument document = readProjectDocument(file);
    if (!document.error.isEmpty())
        return {DiscProjectTarget::Kind::Other, refusal.arg(shown, QStringLiteral("is there and is not a disc project")),
                {}};
    return {DiscProjectTarget::Kind::Project, QString(),
            QStringLiteral("The disc project %1 is there already. Replace it?").arg(shown)};
}

QString SaveDiscProject(const QString& file, const DiscProject& project)
{
    // A Project target is written over here without asking, so its question must be asked by the
    // caller before this call.
    if (const DiscProjectTarget target = CheckDiscProjectTarget(file); target.kind == DiscProjectTarget::Kind::Other)
        return target.refusal;
    QSaveFile out(file);
    // QSaveFile writes beside the file and puts it in place only on commit, so a failed open,
    // write or commit leaves the old file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(DiscProjectJson(project)) < 0 || !out.commit())
        return QStringLiteral("Cannot save the disc project %1: %2")
            .arg(QDir::toNativeSeparators(file), out.errorString());
    return QString();
}
