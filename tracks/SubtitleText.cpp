#include "tracks/SubtitleText.h"

#include "tracks/FileKind.h"
#include "tracks/SubtitleDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

QString lineMessage(const QString& fileName, int line, const QString& what)
{
    return QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(what);
}

// More hours than any film runs: a time beyond is a slip of the keyboard or a broken file, and
// read as a number it could overflow into a time that is no longer far away.
constexpr qsizetype kMostHourDigits = 5;

// Hours, minutes, seconds and a fraction written with one to three digits ("5" is 500 ms);
// nothing for hours of more than kMostHourDigits digits.
std::optional<qint64> clockMilliseconds(const QString& hours, const QString& minutes, const QString& seconds,
                                        const QString& fraction)
{
    if (hours.size() > kMostHourDigits)
        return std::nullopt;
    const qint64 ms = fraction.isEmpty() ? 0 : QString(fraction + QStringLiteral("00")).left(3).toLongLong();
    return ((hours.toLongLong() * 60 + minutes.toLongLong()) * 60 + seconds.toLongLong()) * 1000 + ms;
}

struct Timing {
    qint64 startMs = 0;
    qint64 endMs = 0;
};

// Both times of a timing line whose pattern captures hours, minutes, seconds and fraction of
// each; nothing when the line did not match or a time is out of reach.
std::optional<Timing> timingOf(const QRegularExpressionMatch& m)
{
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<qint64> start = clockMilliseconds(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
    const std::optional<qint64> end = clockMilliseconds(m.captured(5), m.captured(6), m.captured(7), m.captured(8));
    if (!start || !end)
        return std::nullopt;
    return Timing{*start, *end};
}

// "00:01:02,500 --> 00:01:04,000" (a dot is taken for the comma too; SRT files written by
// hand have both), with anything after the end time (positions) ignored.
std::optional<Timing> srtTiming(const QString& line)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d+):(\d{1,2}):(\d{1,2})(?:[,.](\d{1,3}))?\s*-->\s*(\d+):(\d{1,2}):(\d{1,2})(?:[,.](\d{1,3}))?(?:\s.*)?$)"));
    const QRegularExpressionMatch m = pattern.match(line);
    return timingOf(m);
}

// "01:02.500 --> 01:04.000 line:85% align:center": hours optional, cue settings after.
std::optional<Timing> vttTiming(const QString& line)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(\d+):)?(\d{1,2}):(\d{1,2})\.(\d{1,3})\s*-->\s*(?:(\d+):)?(\d{1,2}):(\d{1,2})\.(\d{1,3})(?:\s.*)?$)"));
    const QRegularExpressionMatch m = pattern.match(line);
    return timingOf(m);
}

// "0:01:02.50" as ASS and SSA write times.
std::optional<qint64> assTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\d+):(\d{1,2}):(\d{1,2})(?:\.(\d{1,3}))?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return clockMilliseconds(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
}

QStringList shownLines(const QStringList& lines)
{
    QStringList shown;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            shown << trimmed;
    }
    return shown;
}

// SRT editors write HTML-like tags (<i>, <b>, <u>, <font color=...>) and, copied from ASS files,
// override blocks such as {\an8}; neither can be shown by a plain subpicture.
QString srtShownText(const QString& line)
{
    static const QRegularExpression tags(QStringLiteral(R"(</?(?:i|b|u|s|font)(?:\s[^>]*)?>|\{\\[^}]*\})"),
                                         QRegularExpression::CaseInsensitiveOption);
    return QString(line).remove(tags);
}

// WebVTT marks voices, classes, ruby and karaoke times with tags, and escapes "<" and "&".
QString vttShownText(const QString& line)
{
    static const QRegularExpression rubyText(QStringLiteral("<rt>.*?</rt>"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = QString(line).remove(rubyText).remove(tags);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&nbsp;"), QString(QChar(0x00A0)))
        .replace(QStringLiteral("&lrm;"), QString(QChar(0x200E)))
        .replace(QStringLiteral("&rlm;"), QString(QChar(0x200F)))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// An ASS line's text: override blocks {...} removed, and whatever a drawing block ({\p1} to
// {\p0}) draws left out, since it is vector drawing commands, not words; \N and \n break the
// line, \h is a space that does not break.
QStringList assShownLines(const QString& text)
{
    static const QRegularExpression drawingLevel(QStringLiteral(R"(\\p(\d+))"));
    QString plain;
    bool drawing = false;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i);
            if (close < 0)
                break;
            const QString block = text.mid(i, close - i + 1);
            QRegularExpressionMatchIterator levels = drawingLevel.globalMatch(block);
            while (levels.hasNext())
                drawing = levels.next().captured(1).toInt() != 0;
            i = close + 1;
            continue;
        }
        if (!drawing)
            plain += text[i];
        ++i;
    }
    plain.replace(QStringLiteral("\\N"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\h"), QString(QChar(0x00A0)));
    return plain.split(QLatin1Char('\n'));
}

// A file's notes beyond these are counted, not listed: a broken file of many thousand cues
// would bury everything else the run says.
constexpr qsizetype kMostNotes = 20;

// Subtitles of a whole film are a few hundred kilobytes; beyond this a file is something else.
constexpr qint64 kLargestSubtitleFile = 200'000'000;

QStringList cappedNotes(const QStringList& notes, const QString& fileName)
{
    if (notes.size() <= kMostNotes)
        return notes;
    QStringList capped = notes.mid(0, kMostNotes);
    capped << QStringLiteral("%1: %2 more notes like these").arg(fileName).arg(notes.size() - kMostNotes);
    return capped;
}

struct NumberedLine {
    int number; // from 1
    QString text;
};

QList<QList<NumberedLine>> blocksOf(const QStringList& lines)
{
    QList<QList<NumberedLine>> blocks;
    QList<NumberedLine> block;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            if (!block.isEmpty())
                blocks << block;
            block.clear();
        } else {
            block << NumberedLine{int(i + 1), lines[i]};
        }
    }
    if (!block.isEmpty())
        blocks << block;
    return blocks;
}

bool isNumber(const QString& line)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*\d+\s*$)"));
    return number.match(line).hasMatch();
}

struct Reading {
    QString fileName;
    QList<SubtitleCue> cues;
    QStringList notes;

    void add(qint64 startMs, qint64 endMs, const QStringList& lines, int sourceLine)
    {
        const QStringList shown = shownLines(lines);
        if (shown.isEmpty())
            return;
        if (endMs <= startMs) {
            notes << lineMessage(fileName, sourceLine,
                                 QStringLiteral("the cue ends (%1) before it starts (%2); left out")
                                     .arg(CueTimeText(endMs), CueTimeText(startMs)));
            return;
        }
        cues << SubtitleCue{startMs, endMs, shown, sourceLine};
    }
};

// SRT and WebVTT: cues in blocks separated by blank lines, each with a timing line. A block
// may hold several cues when an editor left out the blank line; a timing line then follows
// the next cue's number.
void readTimedBlocks(Reading& reading, const QStringList& lines, SubtitleFormat format)
{
    const auto timing = format == SubtitleFormat::Srt ? srtTiming : vttTiming;
    const auto shownText = format == SubtitleFormat::Srt ? srtShownText : vttShownText;
    for (const QList<NumberedLine>& block : blocksOf(lines)) {
        const QString first = block.first().text.trimmed();
        if (format == SubtitleFormat::WebVtt
            && (first.startsWith(QLatin1String("WEBVTT")) || first.startsWith(QLatin1String("NOTE"))
                || first.startsWith(QLatin1String("STYLE")) || first.startsWith(QLatin1String("REGION"))))
            continue;
        std::optional<Timing> current;
        int cueLine = 0;
        QStringList text;
        const auto finish = [&] {
            if (current)
                reading.add(current->startMs, current->endMs, text, cueLine);
            current.reset();
            text.clear();
        };
        for (qsizetype i = 0; i < block.size(); ++i) {
            const NumberedLine& line = block[i];
            if (line.text.contains(QLatin1String("-->"))) {
                finish();
                cueLine = line.number;
                current = timing(line.text);
                if (!current)
                    reading.notes << lineMessage(reading.fileName, line.number,
                                                 QStringLiteral("the cue's times cannot be read (\"%1\"); left out")
                                                     .arg(line.text.trimmed()));
                continue;
            }
            const bool nextIsTiming = i + 1 < block.size() && block[i + 1].text.contains(QLatin1String("-->"));
            // The number (SRT) or name (WebVTT) of the cue whose timing line follows.
            if (nextIsTiming && (format == SubtitleFormat::WebVtt || isNumber(line.text)))
                continue;
            if (current)
                text << shownText(line.text);
        }
        finish();
    }
}

void readAss(Reading& reading, const QStringList& lines)
{
    // The fields ASS writes when a file gives no Format line of its own.
    QStringList fields = {"layer", "start", "end", "style", "name", "marginl", "marginr", "marginv", "effect", "text"};
    bool inEvents = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int number = int(i + 1);
        if (line.startsWith(QLatin1Char('['))) {
            inEvents = line.compare(QLatin1String("[Events]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inEvents)
            continue;
        if (line.startsWith(QLatin1String("Format:"), Qt::CaseInsensitive)) {
            fields.clear();
            for (const QString& field : line.mid(7).split(QLatin1Char(',')))
                fields << field.trimmed().toLower();
            continue;
        }
        if (!line.startsWith(QLatin1String("Dialogue:"), Qt::CaseInsensitive))
            continue;
        // The text is the last field and may hold commas itself.
        QStringList values;
        QString rest = line.mid(9);
        for (qsizetype f = 0; f + 1 < fields.size(); ++f) {
            const qsizetype comma = rest.indexOf(QLatin1Char(','));
            if (comma < 0)
                break;
            values << rest.left(comma);
            rest = rest.mid(comma + 1);
        }
        values << rest;
        const qsizetype startField = fields.indexOf(QStringLiteral("start"));
        const qsizetype endField = fields.indexOf(QStringLiteral("end"));
        const qsizetype textField = fields.indexOf(QStringLiteral("text"));
        const std::optional<qint64> start = startField >= 0 && startField < values.size()
                                                ? assTime(values[startField]) : std::nullopt;
        const std::optional<qint64> end = endField >= 0 && endField < values.size()
                                              ? assTime(values[endField]) : std::nullopt;
        if (!start || !end || textField < 0 || textField >= values.size()) {
            reading.notes << lineMessage(reading.fileName, number,
                                         QStringLiteral("the cue's times cannot be read (\"%1\"); left out").arg(line));
            continue;
        }
        reading.add(*start, *end, assShownLines(values[textField]), number);
    }
}

// One cue for each stretch of time in which the same cues run; see ParseSubtitleText.
QList<SubtitleCue> mergedOverlaps(const QList<SubtitleCue>& cues, const QString& fileName, QStringList& notes)
{
    QList<SubtitleCue> ordered = cues;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SubtitleCue& a, const SubtitleCue& b) { return a.startMs < b.startMs; });
    // A repeated cue begins with the one it repeats, so only the cues of the same start are
    // looked at: a file of many thousand cues is read in a moment.
    QList<SubtitleCue> sorted;
    sorted.reserve(ordered.size());
    qsizetype sameStart = 0; // the first cue in sorted that begins when the last one does
    for (const SubtitleCue& cue : ordered) {
        if (!sorted.isEmpty() && sorted.last().startMs != cue.startMs)
            sameStart = sorted.size();
        const bool repeated = std::any_of(sorted.cbegin() + sameStart, sorted.cend(), [&cue](const SubtitleCue& seen) {
            return seen.endMs == cue.endMs && seen.lines == cue.lines;
        });
        if (!repeated)
            sorted << cue;
    }

    bool overlaps = false;
    qsizetype latest = -1; // the cue seen so far that runs longest
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (latest >= 0 && sorted[i].startMs < sorted[latest].endMs) {
            overlaps = true;
            notes << lineMessage(fileName, sorted[i].sourceLine,
                                 QStringLiteral("the cue overlaps the one at line %1 from %2 to %3; both are shown "
                                                "together")
                                     .arg(sorted[latest].sourceLine)
                                     .arg(CueTimeText(sorted[i].startMs),
                                          CueTimeText(std::min(sorted[i].endMs, sorted[latest].endMs))));
        }
        if (latest < 0 || sorted[i].endMs > sorted[latest].endMs)
            latest = i;
    }
    if (!overlaps)
        return sorted;

    QList<qint64> bounds;
    for (const SubtitleCue& cue : sorted)
        bounds << cue.startMs << cue.endMs;
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    QList<SubtitleCue> merged;
    QList<const SubtitleCue*> running;
    qsizetype next = 0;
    for (qsizetype b = 0; b + 1 < bounds.size(); ++b) {
        const qint64 from = bounds[b];
        const qint64 to = bounds[b + 1];
        running.removeIf([from](const SubtitleCue* cue) { return cue->endMs <= from; });
        while (next < sorted.size() && sorted[next].startMs <= from)
            running << &sorted[next++];
        QStringList lines;
        for (const SubtitleCue* cue : running) {
            for (const QString& line : cue->lines) {
                if (!lines.contains(line))
                    lines << line;
            }
        }
        if (lines.isEmpty())
            continue;
        if (!merged.isEmpty() && merged.last().endMs == from && merged.last().lines == lines)
            merged.last().endMs = to;
        else
            merged << SubtitleCue{from, to, lines, running.first()->sourceLine};
    }
    return merged;
}

} // namespace

std::optional<SubtitleFormat> SubtitleFormatOfName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("srt"))
        return SubtitleFormat::Srt;
    if (suffix == QLatin1String("ass") || suffix == QLatin1String("ssa"))
        return SubtitleFormat::Ass;
    if (suffix == QLatin1String("vtt"))
        return SubtitleFormat::WebVtt;
    return std::nullopt;
}

SubtitleReading ParseSubtitleText(const QString& text, SubtitleFormat format, const QString& fileName,
                                  std::optional<qint64> untilMs)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    Reading reading{fileName, {}, {}};
    if (format == SubtitleFormat::Ass)
        readAss(reading, lines);
    else
        readTimedBlocks(reading, lines, format);

    SubtitleReading result;
    if (reading.cues.isEmpty()) {
        result.notes = cappedNotes(reading.notes, fileName);
        result.error = QStringLiteral("%1 holds no subtitle that can be shown").arg(fileName);
        return result;
    }
    QList<SubtitleCue> shown = reading.cues;
    if (untilMs) {
        // Left out before they are merged or drawn: a file of a whole series beside a short clip
        // costs the clip's cues only.
        const qsizetype before = shown.size();
        shown.removeIf([until = *untilMs](const SubtitleCue& cue) { return cue.startMs >= until; });
        if (shown.size() < before)
            reading.notes << QStringLiteral("%1: %2 of its %3 cues begin after the video ends (%4); left out")
                                 .arg(fileName)
                                 .arg(before - shown.size())
                                 .arg(before)
                                 .arg(CueTimeText(*untilMs));
        for (SubtitleCue& cue : shown)
            cue.endMs = std::min(cue.endMs, *untilMs);
    }
    result.cues = mergedOverlaps(shown, fileName, reading.notes);
    result.notes = cappedNotes(reading.notes, fileName);
    return result;
}

SubtitleReading ReadSubtitleBytes(const QByteArray& bytes, SubtitleFormat format, const QString& fileName,
                                  std::optional<qint64> untilMs)
{
    const DecodedSubtitleText decoded = DecodeSubtitleBytes(bytes);
    SubtitleReading result = ParseSubtitleText(decoded.text, format, fileName, untilMs);
    result.encoding = decoded.encoding;
    if (!decoded.legacyLines.isEmpty()) {
        QStringList numbers;
        for (const int line : decoded.legacyLines.mid(0, kMostNotes))
            numbers << QString::number(line);
        if (decoded.legacyLines.size() > kMostNotes)
            numbers << QStringLiteral("%1 more").arg(decoded.legacyLines.size() - kMostNotes);
        result.notes.prepend(QStringLiteral("%1: line%2 %3 %4 not UTF-8 as the rest of the file is; read as "
                                            "Windows-1252")
                                 .arg(fileName, decoded.legacyLines.size() == 1 ? QString() : QStringLiteral("s"),
                                      numbers.join(QStringLiteral(", ")),
                                      decoded.legacyLines.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")));
    }
    return result;
}

SubtitleReading ReadSubtitleFile(const QString& path, std::optional<SubtitleFormat> format)
{
    SubtitleReading result;
    if (!format)
        format = SubtitleFormatOfName(path);
    if (!format) {
        result.error = QStringLiteral("%1 is not a subtitle file Tamsel reads (SRT, ASS, SSA, WebVTT)").arg(path);
        return result;
    }
    // Looked at before it is opened: opening a FIFO waits for a writer, and a device never ends.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        result.error = QStringLiteral("%1 cannot be read: it is %2, not a file").arg(path, SpecialFileKind(path));
        return result;
    }
    if (info.size() > kLargestSubtitleFile) {
        result.error = QStringLiteral("%1 cannot be read: at %2 MB it is far too large to be subtitles")
                           .arg(path)
                           .arg(info.size() / 1'000'000);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    return ReadSubtitleBytes(file.readAll(), *format, path);
}

QList<SubtitleCue> CuesFromVideoStart(const QList<SubtitleCue>& cues, qint64 startMs, const QString& fileName,
                                      QStringList& notes)
{
    QList<SubtitleCue> shifted;
    QStringList dropped;
    for (SubtitleCue cue : cues) {
        if (cue.endMs <= startMs) {
            dropped << lineMessage(fileName, cue.sourceLine,
                                   QStringLiteral("the cue ends (%1) before the video begins (%2); left out")
                                       .arg(CueTimeText(cue.endMs), CueTimeText(startMs)));
            continue;
        }
        cue.startMs = std::max<qint64>(cue.startMs - startMs, 0);
        cue.endMs -= startMs;
        shifted << cue;
    }
    notes << cappedNotes(dropped, fileName);
    return shifted;
}

QString CueTimeText(qint64 milliseconds)
{
    const qint64 ms = std::max<qint64>(milliseconds, 0);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}
