// Subtitles beyond the Latin alphabet and a subtitle file far longer than its clip, put on a disc
// by the disc run with the real tools and read back as a player's demuxer does (spuunmux).

#include "DiscRunSupport.h"
#include "LsdvdReport.h"
#include "TestClips.h"
#include "TestFiles.h"
#include "TrackedSource.h"

#include "disc/TitleTracks.h"
#include "menu/DrawnSubtitles.h"
#include "menu/SubtitlePicture.h"
#include "tracks/SubtitleText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

DiscProject quickDisc(const DiscTitle& title)
{
    // One pass at a low fixed rate and no menu: the subtitles are what is tested here.
    DiscProject project;
    // One pass at a low fixed bit rate keeps the encoding short.
    project.settings.name = QStringLiteral("Scripts");
    project.settings.fixedVideoKbps = 1000;
    project.settings.twoPass = false;
    project.settings.menu.choice = MenuChoice::Off;
    project.titles << title;
    return project;
}

DiscRunOptions subtitleRun(const QTemporaryDir& folder)
{
    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    // DrawnSubtitles renders the cues to pictures; shared_ptr because the options hold it by
    // shared ownership.
    options.subtitleDrawer = std::make_shared<DrawnSubtitles>();
    return options;
}

struct UnmuxedCue {
    QPoint offset;
    QImage image;
};

// The pictures of one subpicture stream of the title's VOB, as spuunmux reads them.
QList<UnmuxedCue> unmuxed(const QString& vob, int stream, const QString& folder)
{
    // EXPECT rather than ASSERT because the function returns a list; a failed run leaves no
    // sub.xml, which yields an empty list that the callers' size checks catch.
    QDir().mkpath(folder);
    QString output;
    EXPECT_EQ(RunProgram(QStringLiteral("spuunmux"),
                         {"-s", QString::number(stream), "-o", folder + QStringLiteral("/sub"), vob}, &output),
              0)
        << output.toStdString();
    QList<UnmuxedCue> cues;
    QXmlStreamReader reader(ReadFile(folder + QStringLiteral("/sub.xml")));
    while (!reader.atEnd()) {
        // Only spu start elements carry a cue's offset and picture.
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("spu"))
            continue;
        const QXmlStreamAttributes spu = reader.attributes();
        // A missing image file gives a null QImage, which the callers check.
        cues << UnmuxedCue{QPoint(spu.value("xoffset").toInt(), spu.value("yoffset").toInt()),
                           QImage(spu.value("image").toString())};
    }
    return cues;
}

QList<QPoint> shownPixels(const QImage& image)
{
    QList<QPoint> points;
    // Converted to ARGB32 so alpha can be read from images of any format, including palette ones;
    // points come out row by row.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0)
                points << QPoint(x, y);
        }
    }
    return points;
}

// One SRT cue from 0.5 s to 2.5 s with CRLF line ends, inside the 3-second clip.
QByteArray oneCue(const QString& text)
{
    return QByteArray("1\r\n00:00:00,500 --> 00:00:02,500\r\n") + text.toUtf8() + "\r\n";
}

TEST(SubtitleScriptsRun, KoreanArabicAndRussianCuesComeBackFromTheDiscAsTheirLetters)
{
    QTemporaryDir folder;
    const QString clip = MakeClip(folder.filePath(QStringLiteral("film.mp4")),
                                  ClipSpec{.width = 320, .height = 240, .seconds = 3});
    // Each with a text of as many letters in the same script: boxes would draw both alike.
    const struct {
        const char* file;
        QString text;
        QString other;
    } files[] = {
        {"film.ar.srt", QStringLiteral("مرحبا بكم"), QStringLiteral("شكرا جزيل")},
        {"film.ko.srt", QStringLiteral("안녕하세요"), QStringLiteral("감사합니다")},
        {"film.ru.srt", QStringLiteral("Привет, мир"), QStringLiteral("Спасибо, да")},
    };
    // Named after the clip with a language code; ProbedTitle must find all three, as the next
    // check demands.
    for (const auto& f : files)
        ASSERT_TRUE(WriteBytes(folder.filePath(QString::fromLatin1(f.file)), oneCue(f.text)));
    DiscTitle title = ProbedTitle(clip);
    ASSERT_TRUE(title.facts.tracks);
    ASSERT_EQ(title.facts.tracks->subtitles.size(), 3);
    title.tracks = DefaultTrackChoice(title.source, title.facts.tracks, title.facts.audioChannels);

    const DiscRunOptions options = subtitleRun(folder);
    const DiscRunReport report = RunDisc(quickDisc(title), options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();
    EXPECT_FALSE(report.notes.join('\n').contains(QStringLiteral("no installed font")))
        << report.notes.join('\n').toStdString();
    const LsdvdReport disc = ReadDiscAsPlayer(options.target);
    ASSERT_TRUE(disc.read) << disc.output.toStdString();
    ASSERT_EQ(disc.titles.size(), 1);
    // The stream order matches the files table, which the loop below uses as stream index.
    EXPECT_EQ(disc.titles[0].subpictureLanguages, (QStringList{"ar", "ko", "ru"})) << disc.output.toStdString();

    const QString vob = options.target + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB");
    for (int stream = 0; stream < 3; ++stream) {
        const auto& f = files[stream];
        const QList<UnmuxedCue> cues = unmuxed(vob, stream, folder.filePath(QStringLiteral("spu%1").arg(stream)));
        ASSERT_EQ(cues.size(), 1) << f.file;
        // Redrawn the same way for PAL 4:3, the unmuxed picture must match in offset and in which
        // pixels are shown.
        const SubtitlePicture typed = DrawSubtitleCue({f.text}, TvStandard::Pal, DvdAspect::Standard4x3);
        EXPECT_EQ(typed.undrawable, QStringList()) << f.file;
        ASSERT_FALSE(cues[0].image.isNull()) << f.file;
        EXPECT_EQ(cues[0].offset, typed.offset) << f.file;
        // The unmuxed picture is cropped to the typed picture's size, so only that area is
        // compared.
        const QList<QPoint> read = shownPixels(cues[0].image.copy(0, 0, typed.image.width(), typed.image.height()));
        EXPECT_EQ(read, shownPixels(typed.image)) << f.file;
        const SubtitlePicture other = DrawSubtitleCue({f.other}, TvStandard::Pal, DvdAspect::Standard4x3);
        // A different text of the same length in the same script must not match, so identical
        // fallback boxes would fail.
        EXPECT_NE(read, shownPixels(other.image.copy(0, 0, typed.image.width(), typed.image.height()))) << f.file;
    }
}

TEST(SubtitleScriptsRun, AFileOfTwoHundredThousandCuesBesideAShortClipDrawsTheClipsCuesOnly)
{
    QTemporaryDir folder;
    const QString clip = MakeClip(folder.filePath(QStringLiteral("short.mp4")),
                                  ClipSpec{.width = 320, .height = 240, .seconds = 2});
    // Cue i starts at i seconds plus 100 ms and lasts 800 ms; the 2-second clip holds only cues 0
    // and 1, starting at 0.1 s and 1.1 s.
    constexpr int kCues = 200'000;
    QByteArray srt;
    // About 48 bytes per cue, reserved up front to avoid regrowing the 200'000-cue buffer.
    srt.reserve(kCues * 48);
    for (int i = 0; i < kCues; ++i) {
        const qint64 start = qint64(i) * 1000 + 100;
        srt += QStringLiteral("%1\n%2 --> %3\nline %1\n\n")
                   .arg(i + 1)
                   .arg(CueTimeText(start).replace(QLatin1Char('.'), QLatin1Char(',')),
                        CueTimeText(start + 800).replace(QLatin1Char('.'), QLatin1Char(',')))
                   .toUtf8();
    }
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral("short.en.srt")), srt));
    DiscTitle title = ProbedTitle(clip);
    ASSERT_TRUE(title.facts.tracks);
    ASSERT_EQ(title.facts.tracks->subtitles.size(), 1);
    title.tracks = DefaultTrackChoice(title.source, title.facts.tracks, title.facts.audioChannels);

    // The time is guarded by the test's own limit: drawing every cue would take hours.
    const DiscRunOptions options = subtitleRun(folder);
    const DiscRunReport report = RunDisc(quickDisc(title), options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();
    // The note counts the cues that start after the video: all but the two that fall inside the
    // clip.
    EXPECT_TRUE(report.notes.join('\n').contains(
        QStringLiteral("short.en.srt: %1 of its %2 cues begin after the video ends").arg(kCues - 2).arg(kCues)))
        << report.notes.join('\n').toStdString();
    const QList<UnmuxedCue> cues = unmuxed(options.target + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"), 0,
                                           folder.filePath(QStringLiteral("spu")));
    // Only the two cues inside the clip reach the disc.
    EXPECT_EQ(cues.size(), 2);
}

} // namespace
