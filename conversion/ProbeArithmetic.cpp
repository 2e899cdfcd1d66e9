/*
 * Turns MediaInfo's probe texts into the numbers and texts shown for a source. ParseLeadingFloat
 * reads a text's leading number as far as leadingNumberEnd measures it, and DisplayAspectFromText
 * builds on it for ratios. The other functions map play time, bitrate and size texts to display
 * lines, bitrates and preset choices.
 */
#include "conversion/ProbeArithmetic.h"

#include "platform/StrictNumbers.h"
#include "platform/TextFormat.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdint>

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Length of the longest leading part of text (from index start) that reads as a decimal
// number: sign, digits, fraction, exponent. 0 when there is none.
qsizetype leadingNumberEnd(const QString& text, qsizetype start)
{
    const qsizetype n = text.size();
    qsizetype i = start;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        while (j < n && isDigit(text[j])) {
            ++j;
            ++digits;
        }
        i = j;
    }
    // digits counts both whole and fraction digits, so ".5" is a number while a lone sign or point
    // such as "-." is not.
    if (digits == 0)
        return start;
    // An exponent counts only when it is complete; "1.5e" reads as 1.5.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        const qsizetype exponentStart = j;
        while (j < n && isDigit(text[j]))
            ++j;
        if (j > exponentStart)
            i = j;
    }
    return i;
}

} // namespace

double ParseLeadingFloat(const QString& text)
{
    qsizetype start = 0;
    // Only spaces are skipped; a leading tab makes the text read as 0.
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    const qsizetype end = leadingNumberEnd(text, start);
    if (end == start)
        return 0.0;
    QString number = text.mid(start, end - start);
    // QString's reading wants a digit before the point; "-.5" is still -0.5.
    bool ok = false;
    double value = number.toDouble(&ok);
    if (!ok) {
        number.replace(QLatin1String("."), QLatin1String("0."));
        value = number.toDouble(&ok);
    }
    return ok ? value : 0.0;
}

double DisplayAspectFromText(const QString& aspectText)
{
    if (aspectText == QLatin1String("16/9"))
        return ParseLeadingFloat(QStringLiteral("1.77778"));
    if (aspectText == QLatin1String("4/3"))
        return ParseLeadingFloat(QStringLiteral("1.33333"));
    // MediaInfo writes most aspects as a ratio ("16:9", "2.40:1"); its leading number alone
    // would make every 4:3 source a wide one.
    static const QRegularExpression ratio(QStringLiteral("^ *(\\d+(?:\\.\\d*)?|\\.\\d+) *[:/] *(\\d+(?:\\.\\d*)?|\\.\\d+) *$"));
    const QRegularExpressionMatch match = ratio.match(aspectText);
    if (match.hasMatch()) {
        const long double width = ParseLeadingFloat(match.captured(1));
        const long double height = ParseLeadingFloat(match.captured(2));
        // A zero height falls through to the leading number: "4:0" reads as 4.
        if (height != 0.0L)
            return static_cast<double>(width / height);
    }
    return ParseLeadingFloat(aspectText);
}

DvdAspect NearestDvdAspect(double displayAspect)
{
    // 1.77 lies just below 16/9 (about 1.7778), so "16:9" is wide while anything from 4:3 up to
    // 1.77, such as 1.5, becomes 4:3.
    return displayAspect > 1.77L ? DvdAspect::Wide16x9 : DvdAspect::Standard4x3;
}

QString AspectTextFor(const QString& aspectText)
{
    if (aspectText == QLatin1String("16/9"))
        return QStringLiteral("16:9");
    if (aspectText == QLatin1String("4/3"))
        return QStringLiteral("4:3");
    return aspectText;
}

int BitratePresetIndex(int recommended)
{
    // Up to 4000 picks index 2 (4000), 4001 to 7000 picks index 1 (5000), and everything else,
    // negatives included, picks index 0 (8000).
    if (recommended >= 0 && recommended <= 4000)
        return 2;
    if (recommended >= 4001 && recommended <= 7000)
        return 1;
    return 0;
}

int PresetBitrate(int presetIndex)
{
    // The first three entries of the main window's video bitrate list.
    constexpr int kPresets[] = {8000, 5000, 4000};
    // Any index outside 0..2 takes the nearest end of the table.
    return kPresets[std::clamp(presetIndex, 0, 2)];
}

QString PlayTimeSecondsText(const QString& playTimeMs)
{
    if (playTimeMs.isEmpty())
        return QString();
    const qsizetype point = playTimeMs.indexOf(QLatin1Char('.'));
    int milliseconds = 0;
    // "6120.000" gives 6120 ms and then "6", the seconds rounded down; text that is no whole
    // number gives an empty result, which PlayTimeLine shows as n/a.
    if (!TryStrToInt(point >= 0 ? playTimeMs.left(point) : playTimeMs, milliseconds))
        return QString();
    return QString::number(milliseconds / 1000);
}

QString PlayTimeLine(const QString& secondsText)
{
    if (secondsText.isEmpty())
        return QStringLiteral("  Playtime: n/a");
    // 3725 seconds gives "01:02:05": 1 hour, 62 % 60 = 2 minutes, 5 seconds.
    const long long s = StrToInt(secondsText);
    return QStringLiteral(" Playtime:   ")
        + FormatText(QStringLiteral("%.2d:%.2d:%.2d"), {s / 3600, (s / 60) % 60, s % 60});
}

int RecommendedBitrate(int seconds)
{
    if (seconds < 1)
        return 0;
    // For 5400 seconds: audio is 84.375, rounded to 84; space is (4485 - 84) * 8192 = 36052992;
    // divided by 5400 that is about 6676.48, rounded to 6676, and 100 less gives 6576.
    const long long audio = RoundHalfEven(static_cast<long double>(seconds) * 16 / 1024);
    // A 32-bit product; no play time MediaInfo can give in milliseconds takes it out of range.
    const auto space = static_cast<std::int32_t>((4485 - audio) * 8192);
    const long long perSecond = RoundHalfEven(ExtendedDivide(space, seconds));
    auto recommended = static_cast<std::int32_t>(perSecond - 100);
    // Only results above 8100 are set to 8000; values from 8001 to 8100 stay as they are.
    if (recommended > 8100)
        recommended = 8000;
    return recommended;
}

QString AudioBitrateChoice(const QString& audioBitrateText)
{
    int b = 0;
    // The last five characters are dropped: a text such as "192 kb/s" leaves "192". Text that
    // reads as no number counts as 192.
    if (!TryStrToInt(audioBitrateText.left(std::max<qsizetype>(0, audioBitrateText.size() - 5)), b))
        b = 192;
    // A rate goes up to the next choice: 150 gives "160". Anything above 320, or below 0, gives
    // "384".
    if (b >= 0 && b <= 128)
        return QStringLiteral("128");
    if (b >= 129 && b <= 160)
        return QStringLiteral("160");
    if (b >= 161 && b <= 192)
        return QStringLiteral("192");
    if (b >= 193 && b <= 224)
        return QStringLiteral("224");
    if (b >= 225 && b <= 256)
        return QStringLiteral("256");
    if (b >= 257 && b <= 320)
        return QStringLiteral("320");
    return QStringLiteral("384");
}

QString SummaryLine(const QString& widthText, const QString& heightText, const QString& frameRateText,
                    const QString& aspectText)
{
    // An empty aspect or frame rate leaves out its part but keeps the separating space: "Width and
    // Height:720x576  " when both are empty.
    const QString ratioPart = aspectText.isEmpty() ? QString() : QStringLiteral("/ Ratio:") + aspectText;
    const QString framePart = frameRateText.isEmpty() ? QString() : QStringLiteral("/ Frame:") + frameRateText;
    return FormatText(QStringLiteral("Width and Height:%sx%s %s %s"), {widthText, heightText, framePart, ratioPart});
}
