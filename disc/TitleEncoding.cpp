#include "disc/TitleEncoding.h"

#include "conversion/FfmpegBackend.h"
#include "conversion/FfmpegQualityOptions.h"
#include "conversion/ScaleGeometry.h"
#include "disc/DiscPlan.h"

namespace {

QString kbit(int kbps)
{
    return QString::number(kbps) + QLatin1Char('k');
}

QString seconds(qint64 milliseconds)
{
    return QString::number(static_cast<double>(milliseconds) / 1000.0, 'f', 3);
}

QString scaleFor(const TitleFacts& facts, TvStandard tvStandard)
{
    const DvdFrame frame = FrameOf(tvStandard);
    // A title without a known shape fills the frame rather than fail on a division by zero.
    if (facts.ratio <= 0)
        return QStringLiteral("%1:%2").arg(frame.width).arg(frame.height);
    const AspectChoice aspect =
        facts.aspect == DvdAspect::Wide16x9 ? AspectChoice::Wide16x9 : AspectChoice::Standard4x3;
    return QStringLiteral("%1:%2")
        .arg(ScaleWidth(facts.ratio, tvStandard, aspect))
        .arg(ScaleHeight(facts.ratio, tvStandard, aspect));
}

} // namespace

TitleEncoding EncodingOf(const DiscTitle& title, const DiscSettings& settings, int videoKbps)
{
    TitleEncoding e;
    e.source = title.source;
    e.playTimeMs = title.facts.playTimeMs;
    e.tvStandard = settings.tvStandard;
    e.aspect = title.facts.aspect;
    e.scale = scaleFor(title.facts, settings.tvStandard);
    e.videoKbps = videoKbps;
    e.audioKbps = TitleAudioKbps(title.facts, settings);
    // The track's layout is the plan's: it is what the title set's sound attributes say.
    e.audioChannels = GroupTitleSets({title}).constFirst().audioChannels;
    e.silent = title.facts.audioChannels == 0;
    e.quality = settings.quality;
    e.twoPass = settings.usesTwoPasses();
    return e;
}

QList<EncodePass> PassesOf(const TitleEncoding& encoding)
{
    if (encoding.twoPass)
        return {EncodePass::First, EncodePass::Second};
    return {EncodePass::Only};
}

QStringList TitlePassArguments(const TitleEncoding& e, EncodePass pass, int threads, const QString& passLog,
                               const QString& output)
{
    const DvdFrame frame = FrameOf(e.tvStandard);
    QStringList args = {"-nostdin", "-hide_banner", "-y", "-i", e.source};
    if (e.silent) {
        // Silence as long as the picture: a disc whose titles all have an AC-3 track plays the
        // same on every player, and the title set's sound attributes hold for every title.
        args << "-f" << "lavfi" << "-t" << seconds(e.playTimeMs) << "-i"
             << "anullsrc=channel_layout=stereo:sample_rate=48000";
    }
    // The first real video (not a cover picture) and the first sound, or the silence.
    args << "-map" << "0:V:0" << "-map" << (e.silent ? QStringLiteral("1:a:0") : QStringLiteral("0:a:0"));
    // Every title in the disc's frame rate, whatever the source's: frames are repeated or
    // dropped, the play time stays.
    args << "-vf" << FfmpegVideoFilter(e.scale, frame) << "-r" << frame.rate << "-pix_fmt" << "yuv420p"
         << "-c:v" << "mpeg2video" << "-g" << QString::number(frame.gopLength) << "-b:v" << kbit(e.videoKbps)
         << "-maxrate" << kbit(kDvdMaxBitrateKbps) << "-bufsize" << "1835k";
    if (e.quality == Quality::VeryHigh)
        args << kFfmpegVeryHighQuality;
    args << "-threads" << QString::number(threads);
    args << "-aspect" << NameOf(e.aspect);
    args << "-c:a" << "ac3" << "-ar" << "48000" << "-ac" << QString::number(e.audioChannels) << "-b:a"
         << kbit(e.audioKbps);
    if (pass != EncodePass::Only)
        args << "-pass" << (pass == EncodePass::First ? QStringLiteral("1") : QStringLiteral("2")) << "-passlogfile"
             << passLog;
    args << "-f" << "dvd" << "-muxrate" << "10080k" << "-packetsize" << "2048"
         << (pass == EncodePass::First ? QStringLiteral("/dev/null") : output);
    return args;
}

ToolCommand TitlePassCommand(const QString& ffmpeg, const TitleEncoding& encoding, EncodePass pass, int threads,
                             const QString& passLog, const QString& output)
{
    const QStringList args = TitlePassArguments(encoding, pass, threads, passLog, output);
    QList<qsizetype> quoted{args.indexOf(QStringLiteral("-i")) + 1, args.size() - 1};
    if (const qsizetype log = args.indexOf(QStringLiteral("-passlogfile")); log >= 0)
        quoted << log + 1;
    return {ffmpeg, args, OneLineForm(QStringLiteral("ffmpeg"), args, quoted)};
}
