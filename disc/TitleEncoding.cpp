#include "disc/TitleEncoding.h"

#include "conversion/FfmpegBackend.h"
#include "conversion/FfmpegQualityOptions.h"
#include "conversion/ScaleGeometry.h"
#include "disc/DiscPlan.h"
#include "disc/TitleSubtitles.h"

#include <algorithm>

namespace {

QString kbit(int kbps)
{
    return QString::number(kbps) + QLatin1Char('k');
}

// The DVD's mux rate, and what its packs' headers take of it.
constexpr int kDvdMuxRateKbps = 10080;
constexpr int kMuxOverheadKbps = 88;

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

TitleEncoding EncodingOf(const DiscTitle& title, const DiscSettings& settings, int videoKbps,
                         const TitleSetTracks* set)
{
    TitleEncoding e;
    e.source = title.source;
    e.playTimeMs = title.facts.playTimeMs;
    e.tvStandard = settings.tvStandard;
    e.aspect = title.facts.aspect;
    e.scale = scaleFor(title.facts, settings.tvStandard);
    e.videoKbps = videoKbps;
    // The tracks' layout is the plan's: it is what the title set's sound attributes say.
    const ResolvedTracks tracks = TitleTracksOf(title);
    e.audioTracks = TitleAudioInSet(set ? *set : TracksOfTitleAlone(tracks), tracks, settings);
    e.subtitles = SubtitleRecordKeys(TitleTextSubtitles(title, set));
    for (const int stream : FillerSubpictureStreams(title, set))
        e.subtitles << QStringLiteral("%1: empty").arg(stream);
    for (const int bitmap : CarriedBitmapSubtitles(tracks)) {
        if (TitleSubtitleStreamsInSet(set ? *set : TracksOfTitleAlone(tracks), tracks).value(bitmap, -1) >= 0)
            e.copiedSubtitles << tracks.subtitles[bitmap].streamIndex;
    }
    e.burnFilter = BurnedSubtitlesFilter(title);
    if (!e.burnFilter.isEmpty()) {
        // A file burned in that changed makes the title anew, as one muxed does.
        const ResolvedTracks resolved = TitleTracksOf(title);
        e.subtitles << QStringLiteral("burned ") + SubtitleRecordKeys({TitleSubtitle{*resolved.burned, 0}}).join(QString());
    }
    const EncodedAudio& first = e.audioTracks.constFirst();
    e.audioChannels = first.channels;
    e.silent = first.silent;
    e.audioKbps = first.kbps;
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
    const QList<EncodedAudio> tracks =
        e.audioTracks.isEmpty() ? QList<EncodedAudio>{EncodedAudio{-1, e.silent, e.audioChannels, e.audioKbps}}
                                : e.audioTracks;
    // Pass 1 only plans pass 2's bits: the picture alone.
    const bool withSound = pass != EncodePass::First;
    const bool anySilent = std::any_of(tracks.cbegin(), tracks.cend(), [](const EncodedAudio& t) { return t.silent; });
    if (withSound && anySilent) {
        // Silence as long as the picture: a disc whose titles all have an AC-3 track plays the
        // same on every player, and the title set's sound attributes hold for every title.
        args << "-f" << "lavfi" << "-t" << seconds(e.playTimeMs) << "-i"
             << "anullsrc=channel_layout=stereo:sample_rate=48000";
    }
    // The first real video (not a cover picture), then the sound tracks in the set's order.
    args << "-map" << "0:V:0";
    if (withSound) {
        for (const EncodedAudio& track : tracks) {
            args << "-map"
                 << (track.silent ? QStringLiteral("1:a:0")
                     : track.streamIndex >= 0 ? QStringLiteral("0:%1").arg(track.streamIndex)
                                              : QStringLiteral("0:a:0"));
        }
        // The bitmap subtitles only in the MPEG that is kept: ffmpeg numbers them from the first
        // subpicture stream, in this order.
        for (const int stream : e.copiedSubtitles)
            args << "-map" << QStringLiteral("0:%1").arg(stream);
    }
    // Every title in the disc's frame rate, whatever the source's: frames are repeated or
    // dropped, the play time stays.
    int audioKbps = 0;
    for (const EncodedAudio& track : tracks)
        audioKbps += track.kbps;
    // The DVD's mux rate holds the picture and every sound track: several tracks take their
    // share from the picture's peaks.
    const int maxVideoKbps =
        tracks.size() > 1 ? std::min(kDvdMaxBitrateKbps, kDvdMuxRateKbps - kMuxOverheadKbps - audioKbps)
                          : kDvdMaxBitrateKbps;
    // Burned subtitles are drawn on the DVD's frame, where they stand as the other subtitles do.
    args << "-vf"
         << (e.burnFilter.isEmpty() ? FfmpegVideoFilter(e.scale, frame)
                                    : FfmpegVideoFilter(e.scale, frame) + QLatin1Char(',') + e.burnFilter)
         << "-r" << frame.rate << "-pix_fmt" << "yuv420p"
         << "-c:v" << "mpeg2video" << "-g" << QString::number(frame.gopLength) << "-b:v" << kbit(e.videoKbps)
         << "-maxrate" << kbit(maxVideoKbps) << "-bufsize" << "1835k";
    args << FfmpegQualityOptions(e.quality, pass);
    args << "-threads" << QString::number(threads);
    args << "-aspect" << NameOf(e.aspect);
    if (!withSound) {
        args << "-an";
    } else {
        args << "-c:a" << "ac3" << "-ar" << "48000";
        if (tracks.size() == 1) {
            args << "-ac" << QString::number(tracks[0].channels) << "-b:a" << kbit(tracks[0].kbps);
        } else {
            for (qsizetype k = 0; k < tracks.size(); ++k)
                args << QStringLiteral("-ac:a:%1").arg(k) << QString::number(tracks[k].channels)
                     << QStringLiteral("-b:a:%1").arg(k) << kbit(tracks[k].kbps);
        }
        if (!e.copiedSubtitles.isEmpty())
            args << "-c:s" << "copy";
    }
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
