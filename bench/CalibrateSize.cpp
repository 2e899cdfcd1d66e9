// Measures what a DVD image made by the program's own tool chain weighs against what the size
// model (conversion/DiscSizeModel) predicts. For each TV standard a noise-rich clip is made
// (so the encoder reaches its bitrate), then for each encoder and video bitrate the clip is
// converted with the program's conversion arguments, authored by dvdauthor from the program's
// project file and packed by mkisofs with the program's arguments. Every run prints the image
// against the prediction, the parts of both, and a census of the title's packs: the figures the
// model's constants come from. With "long" it also builds long titles (a short encode repeated
// without re-encoding) to measure the IFO files and the file system of long and split titles.
//
// Usage: calibrate_size [seconds=20] [encoders=ffmpeg,mencoder] [standards=PAL,NTSC]
//                       [bitrates=2000,4000,6000,8000] [noise=20] [audio=192] [long=1]

#include "PackCensus.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/ChapterMarks.h"
#include "authoring/ProjectFile.h"
#include "authoring/VolumeName.h"
#include "conversion/DiscSizeModel.h"
#include "conversion/FfmpegBackend.h"
#include "conversion/MencoderBackend.h"
#include "conversion/PlayTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <tuple>

namespace {

// The values used when an argument does not name them; they match the usage line.
struct Options {
    int seconds = 20;
    QStringList encoders = {"ffmpeg", "mencoder"};
    QStringList standards = {"PAL", "NTSC"};
    QList<int> bitrates = {2000, 4000, 6000, 8000};
    int noise = 20;
    int audioKbps = 192;
    bool longTitles = false;
};

// Each argument is "key=value", and the value is everything after the first "=". Unknown keys are
// ignored, and a non-numeric value becomes 0 through toInt. A bare "long" has an empty value,
// which is not "0", so it turns long titles on.
Options readOptions(const QStringList& arguments)
{
    Options o;
    for (const QString& argument : arguments) {
        const QString key = argument.section('=', 0, 0);
        const QString value = argument.section('=', 1);
        if (key == "seconds")
            o.seconds = value.toInt();
        else if (key == "encoders")
            o.encoders = value.split(',');
        else if (key == "standards")
            o.standards = value.split(',');
        else if (key == "noise")
            o.noise = value.toInt();
        else if (key == "audio")
            o.audioKbps = value.toInt();
        else if (key == "long")
            o.longTitles = value != "0";
        else if (key == "bitrates") {
            // A given list replaces the defaults: "bitrates=3000" runs at 3000 kbit/s only.
            o.bitrates.clear();
            for (const QString& b : value.split(','))
                o.bitrates << b.toInt();
        }
    }
    return o;
}

// Waits with no time limit. A run counts as good only on a normal exit with code 0; otherwise the
// last 2000 bytes of the merged output go to stderr. An empty environment leaves the process with
// the parent's.
bool run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(-1);
    const QByteArray output = process.readAll();
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), output.right(2000).constData());
    return ok;
}

qint64 fileSize(const QString& name)
{
    return QFileInfo(name).size();
}

TvStandard tvStandardNamed(const QString& standard)
{
    // Any name but exactly "NTSC", "ntsc" included, gives PAL.
    return standard == "NTSC" ? TvStandard::Ntsc : TvStandard::Pal;
}

// A clip whose every frame is new noise over a moving picture, with a tone, and the same
// picture without sound for mencoder (which cannot encode sound here).
struct Source {
    QString withAudio;
    QString videoOnly;
};

Source makeSource(const QString& folder, const QString& standard, int seconds, int noise, const QString& picture)
{
    const bool ntsc = standard == "NTSC";
    const QString base = folder + "/source-" + standard;
    // picture: a lavfi source and its first options, such as "testsrc2=" or "color=c=black:".
    const QString video = QStringLiteral("%1size=720x%2:rate=%3:duration=%4,noise=alls=%5:allf=t")
                              .arg(picture, ntsc ? "480" : "576", ntsc ? "30000/1001" : "25")
                              .arg(seconds)
                              .arg(noise);
    // Both names carry the standard, so the PAL and NTSC sources in one folder do not overwrite
    // each other.
    Source source{base + ".avi", base + "-video.avi"};
    // Encodes the picture as MPEG-4 at -q:v 2 and the 440 Hz tone as 16-bit PCM at 48 kHz.
    run("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", video, "-f", "lavfi", "-i",
                   QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
                   "-c:v", "mpeg4", "-q:v", "2", "-c:a", "pcm_s16le", source.withAudio});
    // Copies the video stream without re-encoding and drops the sound, so both files hold the same
    // picture.
    run("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", source.withAudio, "-an", "-c", "copy", source.videoOnly});
    return source;
}

// Sizes read back after authoring. ifoBytes sums every file in VIDEO_TS whose name does not end in
// ".VOB", and vobFiles counts those that do.
struct Image {
    qint64 imageBytes = 0;
    qint64 vobBytes = 0;
    qint64 ifoBytes = 0;
    int vobFiles = 0;
    PackCensus census;
};

// dvdauthor and mkisofs as the authoring dialog runs them.
std::optional<Image> authorAndImage(const QString& folder, const QString& stream, const QString& standard)
{
    const QString target = folder + "/DVD";
    // Clears what an earlier run left, so the sums below count this title only.
    QDir(target).removeRecursively();
    ProjectValues values;
    values.target = target;
    values.tvStandard = standard;
    values.aspect = "4:3";
    values.pictureSize = standard == "NTSC" ? "720x480" : "720x576";
    values.language = "en";
    values.source = stream;
    values.chapters = ChapterMarks(ReadPlayTime(stream));
    const QString projectFile = folder + "/convert.xml";
    WriteProjectFile(projectFile, values);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // dvdauthor takes its TV standard from VIDEO_FORMAT, here the same "PAL" or "NTSC" the options
    // name.
    environment.insert("VIDEO_FORMAT", standard);
    const ToolCommand dvdauthor = DvdauthorCommand("dvdauthor", projectFile);
    if (!run(dvdauthor.program, dvdauthor.arguments, environment))
        return std::nullopt;
    // The volume name comes from the stream's file name: "title.mpg" gives "TITLE".
    const ToolCommand mkisofs = MkisofsCommand("mkisofs", target, VolumeName(stream));
    if (!run(mkisofs.program, mkisofs.arguments))
        return std::nullopt;

    Image image;
    image.imageBytes = fileSize(IsoImageName(target));
    const QDir videoTs(target + "/VIDEO_TS");
    QStringList vobs;
    // Names are sorted, so CountPacks gets the VOB files in name order.
    for (const QString& name : videoTs.entryList(QDir::Files, QDir::Name)) {
        const qint64 size = fileSize(videoTs.filePath(name));
        if (name.endsWith(".VOB")) {
            vobs << videoTs.filePath(name);
            image.vobBytes += size;
        } else {
            image.ifoBytes += size;
        }
    }
    image.vobFiles = int(vobs.size());
    image.census = CountPacks(vobs);
    // The target is removed once measured, so the next bitrate meets no VIDEO_TS.
    QDir(target).removeRecursively();
    return image;
}

double percentOver(qint64 actual, qint64 predicted)
{
    // The signed share of the prediction: 1,050,000 bytes against a prediction of 1,000,000 gives
    // +5.00.
    return 100.0 * double(actual - predicted) / double(predicted);
}

void printHeader()
{
    std::printf("%-8s %-4s %5s %4s %4s | %7s %5s %9s | %12s %12s %6s %6s | %8s %6s %6s | %7s %7s %7s\n",
                "encoder", "tv", "video", "aud", "secs", "reached", "aud", "excess", "predicted", "image",
                "diff%", "@rch%", "VOB@rch", "IFO", "FS", "v/pack", "a/pack", "u/VOBU");
}

void printRow(const QString& encoder, const QString& standard, const TitleRates& asked, const Image& image)
{
    const PackCensus& c = image.census;
    // Payload bytes become kbit/s over the asked seconds: 15,000,000 bytes over 20 s give 6000
    // kbit/s. For the excess, kbit/s times 125 is bytes per second, so 6000 + 192 kbit/s over 20 s
    // allow 15,480,000 bytes.
    const double reachedVideo = double(c.videoPayload) * 8 / 1000 / asked.seconds;
    const double reachedAudio = double(c.audioPayload) * 8 / 1000 / asked.seconds;
    // What the encoders wrote beyond their bitrates over the title.
    const double excessBytes = double(c.videoPayload + c.audioPayload)
                               - double(asked.videoKbps + asked.audioKbps) * 125 * asked.seconds;
    const ImageSize predicted = PredictedImageSize(asked);
    // The same title at the rates the encoder reached, rounded to whole kbit/s. @rch% and VOB@rch
    // then judge the model apart from an encoder that missed its asked bitrate.
    TitleRates reached = asked;
    reached.videoKbps = qRound(reachedVideo);
    reached.audioKbps = qRound(reachedAudio);
    const ImageSize atReached = PredictedImageSize(reached);
    // The title's bytes per VOBU beyond full packs of the streams: NAV pack, padding, time stamps.
    const double perVobu = (double(image.vobBytes) - double(c.videoPayload) * 2048 / kVideoBytesPerPack
                            - double(c.audioPayload) * 2048 / kAudioBytesPerPack)
                           / double(c.navPacks);
    // Columns follow printHeader's order. VOB@rch is the VOB bytes less the title predicted at
    // reached rates. IFO is the IFO and BUP bytes less the predicted navigation bytes. FS is what
    // the image holds beyond VOBs and IFOs, less the predicted file system. A kind with no packs
    // shows 0.0 per pack.
    std::printf("%-8s %-4s %5d %4d %4.0f | %7.0f %5.0f %9.0f | %12lld %12lld %+6.2f %+6.2f | %+8lld %+6lld %+6lld | "
                "%7.1f %7.1f %7.0f\n",
                qPrintable(encoder), qPrintable(standard), asked.videoKbps, asked.audioKbps, asked.seconds,
                reachedVideo, reachedAudio, excessBytes, predicted.total(), image.imageBytes,
                percentOver(image.imageBytes, predicted.total()),
                percentOver(image.imageBytes, atReached.total() - atReached.encoderStartBytes),
                image.vobBytes - atReached.titleBytes, image.ifoBytes - predicted.navigationBytes,
                image.imageBytes - image.vobBytes - image.ifoBytes - predicted.fileSystemBytes,
                c.videoPacks ? double(c.videoPayload) / double(c.videoPacks) : 0.0,
                c.audioPacks ? double(c.audioPayload) / double(c.audioPacks) : 0.0, perVobu);
    // Each row is flushed as it is printed, so rows appear as runs finish, even when stdout goes
    // to a file.
    std::fflush(stdout);
}

// The same short encode repeated without re-encoding: a long title whose VOBUs, IFO files and
// file system are real, while its stream is whatever the short encode was.
void measureLongTitle(const QString& folder, const QString& encoded, const QString& standard, int repeats,
                      double seconds)
{
    const QString stream = folder + "/long.mpg";
    // -stream_loop n plays the input n + 1 times, so 360 repeats of a 10 s encode give 3600 s. The
    // streams are copied and remuxed as a DVD program stream with 2048-byte packets. A failure
    // skips this length without a line.
    if (!run("ffmpeg", {"-nostdin", "-v", "error", "-y", "-stream_loop", QString::number(repeats - 1), "-i",
                        encoded, "-c", "copy", "-f", "dvd", "-muxrate", "10080k", "-packetsize", "2048", stream}))
        return;
    const std::optional<Image> image = authorAndImage(folder, stream, standard);
    // The long stream is removed whether or not authoring worked.
    QFile::remove(stream);
    if (!image)
        return;
    TitleRates title;
    // The rates come from the census over the whole repeated length, since this stream carries
    // whatever the short encode reached, not an asked bitrate.
    title.seconds = seconds * repeats;
    title.videoKbps = qRound(double(image->census.videoPayload) * 8 / 1000 / title.seconds);
    title.audioKbps = qRound(double(image->census.audioPayload) * 8 / 1000 / title.seconds);
    title.tvStandard = tvStandardNamed(standard);
    const ImageSize predicted = PredictedImageSize(title);
    std::printf("%-4s %8.0f s %7lld VOBUs %2d VOB files | IFO+BUP %8lld predicted %8lld | "
                "file system %8lld predicted %8lld\n",
                qPrintable(standard), title.seconds, image->census.navPacks, image->vobFiles, image->ifoBytes,
                predicted.navigationBytes, image->imageBytes - image->vobBytes - image->ifoBytes,
                predicted.fileSystemBytes);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options options = readOptions(app.arguments().mid(1));
    // QTemporaryDir deletes the work folder, with everything in it, when main returns.
    QTemporaryDir work;
    const QMap<QString, std::shared_ptr<EncoderBackend>> backends = {
        {"ffmpeg", std::make_shared<FfmpegBackend>()}, {"mencoder", std::make_shared<MencoderBackend>()}};

    std::printf("Image against prediction, %d s noise-rich clips (testsrc2, noise=alls=%d:allf=t). "
                "diff%%: image over the prediction for the asked bitrates; @rch%%: for the bitrates the "
                "encoder reached, without the encoders' start allowance. Parts in bytes, image less prediction; "
                "excess: the encoders' bytes beyond their bitrates; u/VOBU: the title's bytes per VOBU beyond "
                "full packs of video and audio.\n",
                options.seconds, options.noise);
    printHeader();
    // Each standard gets one source, used for every encoder and bitrate and removed before the
    // next standard.
    for (const QString& standard : options.standards) {
        const Source source = makeSource(work.path(), standard, options.seconds, options.noise, "testsrc2=");
        for (const QString& encoder : options.encoders) {
            // Only ffmpeg gets the clip with sound, so mencoder's rows ask for 0 kbit/s of audio.
            const bool withAudio = encoder == "ffmpeg";
            for (const int bitrate : options.bitrates) {
                EncodeSettings s;
                s.tvStandard = tvStandardNamed(standard);
                s.scale = standard == "NTSC" ? "720:480" : "720:576";
                s.videoBitrate = QString::number(bitrate);
                s.audioBitrate = QString::number(options.audioKbps);
                s.sourceFile = withAudio ? source.withAudio : source.videoOnly;
                s.outputFile = work.path() + "/title.mpg";
                const ToolCommand command = backends.value(encoder)->conversion(s);
                // An encode that fails or leaves no file skips this bitrate without a row.
                if (!run(command.program, command.arguments) || !QFileInfo::exists(s.outputFile))
                    continue;
                const std::optional<Image> image = authorAndImage(work.path(), s.outputFile, standard);
                if (image)
                    printRow(encoder, standard,
                             {double(options.seconds), bitrate, withAudio ? options.audioKbps : 0, s.tvStandard},
                             *image);
                // Removed after each bitrate, so the existence check above can only find the file
                // of the current encode.
                QFile::remove(s.outputFile);
            }
        }
        QFile::remove(source.withAudio);
        QFile::remove(source.videoOnly);
    }

    if (options.longTitles) {
        std::printf("\nLong titles: IFO files and file system (bytes)\n");
        // Long titles start from 10 s clips encoded by ffmpeg at 8000 kbit/s. Black repeated 360
        // and 1080 times gives 1 h and 3 h. Noise repeated 120 times gives 20 minutes, about 1.2
        // GB at 8000 kbit/s.
        const int seconds = 10;
        for (const QString& standard : options.standards) {
            // Black repeats into hours of small VOBUs; noise at 8000 kbit/s into VOB files of 1 GB.
            for (const auto& [noise, picture, repeats] : {std::tuple(0, "color=c=black:", QList<int>{360, 1080}),
                                                         std::tuple(options.noise, "testsrc2=", QList<int>{120})}) {
                const Source source = makeSource(work.path(), standard, seconds, noise, picture);
                EncodeSettings s;
                s.tvStandard = tvStandardNamed(standard);
                s.scale = standard == "NTSC" ? "720:480" : "720:576";
                s.videoBitrate = "8000";
                s.audioBitrate = QString::number(options.audioKbps);
                s.sourceFile = source.withAudio;
                s.outputFile = work.path() + "/short.mpg";
                const ToolCommand command = backends.value("ffmpeg")->conversion(s);
                if (!run(command.program, command.arguments))
                    continue;
                // Every repeat count reuses the same short.mpg; measureLongTitle removes only its
                // own long.mpg.
                for (const int times : repeats)
                    measureLongTitle(work.path(), s.outputFile, standard, times, seconds);
            }
        }
    }
    return 0;
}
