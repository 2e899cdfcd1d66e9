/*
 * Holds what MediaInfo told of a VOB against DVD-Video's rules for the chosen TV standard, and
 * gathers one line per broken rule. VobCheckFailures stops at a file that could not be read.
 * Otherwise it runs checkVideo with the standard's TvRules and then checkAudio, so video lines
 * come before audio lines. Both checks append to one list rather than stopping at the first fault.
 * Only a missing video stream ends the video checks early.
 */
#include "authoring/VobCheck.h"

#include <QList>
#include <QSize>
#include <cmath>

namespace {

constexpr int kMaxAudioStreams = 8;
constexpr double kMaxVideoBitsPerSecond = 9'800'000;

struct TvRules {
    QString dvd;          // "a PAL DVD"
    QList<QSize> sizes;   // frame sizes, in the order the memo names them
    double frameRate;
    QString frameRateText;
};

// Anything but Ntsc gets PAL's rules. NTSC's rate is 30000/1001, about 29.97003, shown in messages
// as "29.970".
TvRules rulesFor(TvStandard tvStandard)
{
    if (tvStandard == TvStandard::Ntsc)
        return {QStringLiteral("an NTSC DVD"), {{720, 480}, {704, 480}, {352, 480}, {352, 240}},
                30000.0 / 1001.0, QStringLiteral("29.970")};
    return {QStringLiteral("a PAL DVD"), {{720, 576}, {704, 576}, {352, 576}, {352, 288}}, 25.0,
            QStringLiteral("25")};
}

// A value as the memo names it: with its unit, or "unknown" when MediaInfo did not tell it.
QString found(const QString& value, const QString& unit = QString())
{
    // found("48000", " Hz") gives "48000 Hz"; found("", " Hz") gives "unknown", without the unit.
    return value.isEmpty() ? QStringLiteral("unknown") : value + unit;
}

// Joins all sizes but the last with commas and puts "or" before the last. PAL's four give
// "720x576, 704x576, 352x576 or 352x288".
QString sizeList(const QList<QSize>& sizes)
{
    QStringList texts;
    for (const QSize& size : sizes)
        texts << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QString last = texts.takeLast();
    return texts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

bool isMpegVideo(const VobFacts& facts)
{
    return facts.videoFormat == QLatin1String("MPEG Video")
           && (facts.videoFormatVersion == QLatin1String("Version 2")
               || facts.videoFormatVersion == QLatin1String("Version 1"));
}

void checkVideo(const VobFacts& facts, const TvRules& tv, QStringList& failures)
{
    if (facts.videoFormat.isEmpty()) {
        failures << QStringLiteral("No video stream: a DVD title takes MPEG-2 or MPEG-1 video");
        return;
    }
    if (!isMpegVideo(facts)) {
        const QString format = (facts.videoFormat + QLatin1Char(' ') + facts.videoFormatVersion).trimmed();
        failures << QStringLiteral("Video format %1: a DVD takes MPEG-2 or MPEG-1 video").arg(format);
    }

    // An empty or non-numeric width or height becomes 0, so the size 0x0 fails and the message
    // names it "unknown".
    const QSize size(facts.width.toInt(), facts.height.toInt());
    if (!tv.sizes.contains(size)) {
        failures << QStringLiteral("Picture size %1x%2: %3 takes %4")
                        .arg(found(facts.width), found(facts.height), tv.dvd, sizeList(tv.sizes));
    }

    bool isNumber = false;
    const double frameRate = facts.frameRate.toDouble(&isNumber);
    // The tolerance is 0.01 fps. "29.970" is 0.00003 from 30000/1001 and passes; "30.000" is 0.03
    // off and fails; an empty rate fails as "unknown".
    if (!isNumber || std::abs(frameRate - tv.frameRate) > 0.01) {
        failures << QStringLiteral("Frame rate %1: %2 takes %3 fps")
                        .arg(found(facts.frameRate, QStringLiteral(" fps")), tv.dvd, tv.frameRateText);
    }

    // Only a stated "16:9" is judged. A 16:9 picture 352 wide gives this line as well as any size
    // line.
    if (facts.displayAspect == QLatin1String("16:9") && size.width() != 720 && size.width() != 704) {
        failures << QStringLiteral("Display aspect 16:9 at width %1: a DVD takes 16:9 only at width 720 or 704")
                        .arg(found(facts.width));
    }

    const double maximumBitrate = facts.maximumBitrate.toDouble(&isNumber);
    // An empty maximum is skipped, not failed, and exactly 9800000 passes. "10080000" is shown as
    // 10080 kbit/s.
    if (isNumber && maximumBitrate > kMaxVideoBitsPerSecond) {
        failures << QStringLiteral("Maximum video bitrate %1 kbit/s: a DVD takes at most 9800 kbit/s")
                        .arg(std::llround(maximumBitrate / 1000));
    }
}

bool isDvdAudioFormat(const VobAudioFacts& audio)
{
    // MPEG audio passes only as "Layer 2", so "MPEG Audio" with "Layer 3" fails.
    return audio.format == QLatin1String("AC-3") || audio.format == QLatin1String("PCM")
           || (audio.format == QLatin1String("MPEG Audio") && audio.formatProfile == QLatin1String("Layer 2"));
}

void checkAudio(const VobFacts& facts, QStringList& failures)
{
    // Too many streams give this one line, and every stream is still judged below.
    if (facts.audio.size() > kMaxAudioStreams) {
        failures << QStringLiteral("Audio streams %1: a DVD takes at most %2")
                        .arg(facts.audio.size())
                        .arg(kMaxAudioStreams);
    }
    for (qsizetype i = 0; i < facts.audio.size(); ++i) {
        const VobAudioFacts& audio = facts.audio[i];
        const QString stream = QStringLiteral("Audio stream %1").arg(i + 1);
        if (!isDvdAudioFormat(audio)) {
            // An empty format and profile trim to an empty text, which found shows as "unknown".
            const QString format = (audio.format + QLatin1Char(' ') + audio.formatProfile).trimmed();
            failures << QStringLiteral("%1 format %2: a DVD takes AC-3, MPEG-1 Layer II or LPCM")
                            .arg(stream, found(format));
        }
        // LPCM may also run at 96 kHz; every other sound of a DVD runs at 48 kHz.
        const bool lpcm = audio.format == QLatin1String("PCM");
        // AC-3 at "44100" fails, naming 48000. PCM at "96000" passes. An empty rate fails as
        // "unknown".
        if (audio.samplingRate != QLatin1String("48000") && !(lpcm && audio.samplingRate == QLatin1String("96000"))) {
            failures << QStringLiteral("%1 sampling rate %2: a DVD takes %3 Hz")
                            .arg(stream, found(audio.samplingRate, QStringLiteral(" Hz")),
                                 lpcm ? QStringLiteral("48000 or 96000") : QStringLiteral("48000"));
        }
    }
}

} // namespace

QStringList VobCheckFailures(const VobFacts& facts, TvStandard tvStandard)
{
    // An unread file gives only this line, and no rule is judged.
    if (!facts.unread.isEmpty())
        return {QStringLiteral("The VOB could not be checked: %1").arg(facts.unread)};
    QStringList failures;
    checkVideo(facts, rulesFor(tvStandard), failures);
    checkAudio(facts, failures);
    return failures;
}
