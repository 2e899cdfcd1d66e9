/*
 * Builds the XML text that spumux and dvdauthor read: escaped attributes, spumux's time form, one
 * spumux project per subtitle stream, and the per-stream lines of a title set. SpumuxTime formats
 * each cue's start and end inside SubtitleSpumuxXml, and the audio and subpicture lines share one
 * helper that differs only in the element name.
 */
#include "tracks/SubpictureXml.h"

#include "platform/XmlText.h"

#include <QRegularExpression>

namespace {

// Returns the attribute with a leading space so it can be appended straight after an element name.
// Only the value is escaped; the name is always a literal here.
QString attribute(const char* name, const QString& value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), XmlEscaped(value));
}

QStringList streamLines(const char* element, const QStringList& dvdLanguages)
{
    // Only exactly two lower-case letters pass, so "DE", "deu" or "" each yield a bare element
    // that still holds its place in the stream order.
    static const QRegularExpression twoLetters(QStringLiteral("^[a-z]{2}$"));
    QStringList lines;
    for (const QString& language : dvdLanguages) {
        QString line = QStringLiteral("<%1").arg(QLatin1String(element));
        if (twoLetters.match(language).hasMatch())
            line += attribute("lang", language);
        lines << line + QStringLiteral(" />");
    }
    return lines;
}

} // namespace

QString SpumuxTime(qint64 milliseconds)
{
    // Negative times clamp to 0, and adding 5 before dividing rounds to the nearest hundredth. For
    // example, 3723456 ms gives 372346 hundredths, written "01:02:03.46". Hours are not wrapped,
    // because the width of 2 is a minimum.
    const qint64 hundredths = (std::max<qint64>(milliseconds, 0) + 5) / 10;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hundredths / 360000, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 6000 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QByteArray SubtitleSpumuxXml(const QList<SubpictureCue>& cues, TvStandard standard)
{
    QStringList lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                         QStringLiteral("<subpictures") + attribute("format", NameOf(standard))
                             + QStringLiteral(">"),
                         QStringLiteral(" <stream>")};
    // Cues are written in the order given; nothing here sorts them or checks that they do not
    // overlap.
    for (const SubpictureCue& cue : cues) {
        lines << QStringLiteral("  <spu") + attribute("start", SpumuxTime(cue.startMs))
                     + attribute("end", SpumuxTime(cue.endMs)) + attribute("image", cue.imageFile)
                     + attribute("xoffset", QString::number(cue.x)) + attribute("yoffset", QString::number(cue.y))
                     + QStringLiteral(" />");
    }
    lines << QStringLiteral(" </stream>") << QStringLiteral("</subpictures>");
    // The text is joined with '\n', ends with a newline, and is encoded as UTF-8 to match the
    // declaration.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QStringList AudioStreamLines(const QStringList& dvdLanguages)
{
    return streamLines("audio", dvdLanguages);
}

QStringList SubpictureStreamLines(const QStringList& dvdLanguages)
{
    return streamLines("subpicture", dvdLanguages);
}
