#include "ProcessTable.h"
#include "TamselRun.h"
#include "TestClips.h"
#include "XdgTestTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

// The built program run as a script runs it: no display, standard error on a pipe.

namespace {

class CommandLineRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        clips_ = new QTemporaryDir;
        ClipSpec shortClip;
        shortClip.seconds = 3;
        shortClip.audioChannels = 2;
        MakeClip(clips_->filePath("short.mp4"), shortClip);
        // Long enough that a slow encode of it is still running when the signal comes.
        ClipSpec longClip;
        longClip.seconds = 60;
        MakeClip(clips_->filePath("long.mp4"), longClip);
    }
    static void TearDownTestSuite()
    {
        delete clips_;
        clips_ = nullptr;
    }

    // A copy of a clip in the test's own folder, where the program writes beside it.
    QString clip(const QString& name)
    {
        const QString copy = work_.filePath(name);
        EXPECT_TRUE(QFile::copy(clips_->filePath(name), copy));
        return copy;
    }
    QString path(const QString& name) const { return work_.filePath(name); }
    QString configHome() const { return work_.filePath(QStringLiteral("config")); }

    static QTemporaryDir* clips_;
    QTemporaryDir work_;
};

QTemporaryDir* CommandLineRun::clips_ = nullptr;

TEST_F(CommandLineRun, ConvertsAClipIntoAnImageThatPlayersReadAndHandsItToTheBurner)
{
    const QString source = clip("short.mp4");
    // The burner is a script that notes its arguments: nothing is ever burnt.
    const QString burner = path("burner.sh");
    const QString burnerNote = path("burner-arguments.txt");
    ASSERT_TRUE(XdgTestTree::writeScript(burner, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + burnerNote + "'\n"));
    ASSERT_TRUE(QDir().mkpath(configHome() + "/Tamsel"));
    QFile settings(configHome() + "/Tamsel/burniso.txt");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write((burner + "\n-v dev=/dev/null %s\n").toUtf8());
    settings.close();

    TamselRun run({"convert", "--burn", source}, configHome());
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    const QString image = path("DVD/tamsel.iso");
    EXPECT_EQ(run.output(), image + "\n");
    // Progress on a pipe: plain lines of whole percents per step, nothing redrawn.
    EXPECT_TRUE(run.error().contains(QRegularExpression("^encode [0-9]{1,3}%$", QRegularExpression::MultilineOption)))
        << run.transcript();
    EXPECT_TRUE(run.error().contains(QRegularExpression("^author done in ", QRegularExpression::MultilineOption)));
    // An image this small is made before mkisofs tells a percent.
    EXPECT_TRUE(run.error().contains(QRegularExpression("^image done in ", QRegularExpression::MultilineOption)));
    EXPECT_FALSE(run.error().contains('\r'));

    // libdvdread reads the image as a player does.
    QString dvd;
    ASSERT_EQ(RunProgram("lsdvd", {image}, &dvd), 0) << dvd.toStdString();
    EXPECT_TRUE(dvd.contains(QRegularExpression("Title: 01, Length: 00:00:0[23]"))) << dvd.toStdString();
    EXPECT_TRUE(dvd.contains("Audio streams: 01")) << dvd.toStdString();
    // The encoded stream stays; the DVD folder the image was packed from goes, as in the dialog.
    EXPECT_TRUE(QFileInfo(path("short.mpg")).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(path("DVD/VIDEO_TS")));
    EXPECT_FALSE(QFileInfo::exists(path("DVD/AUDIO_TS")));

    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(burnerNote).size() > 0; }, 10000));
    QFile note(burnerNote);
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(note.readAll()), "-v\ndev=/dev/null\n" + image + "\n");
}

struct SignalRow {
    int signalNumber;
    int exitCode;
    bool interruptIgnoredAtStart = false;
};

void PrintTo(const SignalRow& row, std::ostream* out)
{
    *out << strsignal(row.signalNumber) << (row.interruptIgnoredAtStart ? " when started with SIGINT ignored" : "");
}

class Interruption : public CommandLineRun, public ::testing::WithParamInterface<SignalRow> {};

TEST_P(Interruption, EndsTheEncoderAndLeavesNoPartialFile)
{
    const QString source = clip("long.mp4");
    TamselRun run({"convert", "--quality", "high", "--threads", "1", "--iso", source}, configHome(), QString(),
                  GetParam().interruptIgnoredAtStart);
    ASSERT_TRUE(run.waitForErrorLine(QRegularExpression("^encode ([1-9]|[1-8][0-9])%"))) << run.transcript();
    EXPECT_TRUE(QFileInfo::exists(path("long.mpg")));
    EXPECT_EQ(ProcessesMentioning(path("long.mpg")), 1); // the encoder writing it

    QElapsedTimer clock;
    clock.start();
    run.send(GetParam().signalNumber);
    EXPECT_EQ(run.exitCode(), GetParam().exitCode) << run.transcript();
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_EQ(ProcessesMentioning(path("long.mpg")), 0);
    EXPECT_FALSE(QFileInfo::exists(path("long.mpg")));
    EXPECT_FALSE(QFileInfo::exists(path("DVD")));
    EXPECT_TRUE(QFileInfo::exists(source));
}

INSTANTIATE_TEST_SUITE_P(CommandLineRun, Interruption,
                         ::testing::Values(SignalRow{SIGINT, 130}, SignalRow{SIGTERM, 143},
                                           // a script's background job, stopped with kill -INT
                                           SignalRow{SIGINT, 130, true}));

// A tool of a later step that makes part of its output, tells some progress and then waits for
// the signal; its sleep is a child of its own, which must go with its process group.
struct LaterStepRow {
    const char* tool;
    const char* script; // %1: the DVD folder
    int signalNumber;
    int exitCode;
    bool dvdFolderKept; // what the author step finished stays when the image step is interrupted
};

void PrintTo(const LaterStepRow& row, std::ostream* out)
{
    *out << row.tool;
}

class LaterStepInterruption : public CommandLineRun, public ::testing::WithParamInterface<LaterStepRow> {};

TEST_P(LaterStepInterruption, RemovesWhatTheInterruptedStepMadeAndKeepsTheFinishedSteps)
{
    const LaterStepRow& row = GetParam();
    const QString source = clip("short.mp4");
    const QString dvd = path("DVD");
    const QString fakes = path("fakes");
    ASSERT_TRUE(XdgTestTree::writeScript(fakes + "/" + row.tool, QString::fromUtf8(row.script).arg(dvd)));

    TamselRun run({"convert", "--iso", source}, configHome(), fakes);
    ASSERT_TRUE(run.waitForErrorLine(QRegularExpression(QStringLiteral("^%1 [1-9]").arg(
        row.tool == QLatin1String("dvdauthor") ? "author" : "image"))))
        << run.transcript();
    ASSERT_TRUE(WaitUntil([] { return ProcessesMentioning("41.517") == 1; }, 10000));
    run.send(row.signalNumber);
    EXPECT_EQ(run.exitCode(), row.exitCode) << run.transcript();
    EXPECT_EQ(ProcessesMentioning("41.517"), 0);
    EXPECT_GT(QFileInfo(path("short.mpg")).size(), 0); // the finished encode
    EXPECT_FALSE(QFileInfo::exists(dvd + "/tamsel.iso"));
    EXPECT_EQ(QFileInfo::exists(dvd + "/VIDEO_TS/VIDEO_TS.IFO"), row.dvdFolderKept);
    EXPECT_EQ(QFileInfo::exists(dvd), row.dvdFolderKept);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineRun, LaterStepInterruption,
    ::testing::Values(
        LaterStepRow{"dvdauthor",
                     "#!/bin/sh\nmkdir -p '%1/VIDEO_TS' '%1/AUDIO_TS'\necho part > '%1/VIDEO_TS/VTS_01_1.VOB'\n"
                     "echo 'STAT: VOBU 1 at 1MB, 1 PGCs'\nsleep 41.517\n",
                     SIGINT, 130, false},
        LaterStepRow{"mkisofs",
                     "#!/bin/sh\necho part > '%1/tamsel.iso'\necho ' 12.50% done, estimate finish'\nsleep 41.517\n",
                     SIGTERM, 143, true}));

TEST_F(CommandLineRun, SamplesTheSourceBeforeItsForecastAndASignalEndsTheSamples)
{
    const QString source = clip("long.mp4");
    // Very high quality on one thread: the samples of a minute take long enough to be caught.
    TamselRun run({"convert", "--encoder", "ffmpeg", "--quality", "high", "--threads", "1", "--iso", source},
                  configHome());
    ASSERT_TRUE(run.waitForErrorLine(QRegularExpression("^Sampling the source for the size forecast$")))
        << run.transcript();
    ASSERT_TRUE(WaitUntil([&] { return ProcessesMentioning(source) > 0; }, 10000)) << run.transcript();
    run.send(SIGINT);
    EXPECT_EQ(run.exitCode(), 130) << run.transcript();
    EXPECT_TRUE(WaitUntil([&] { return ProcessesMentioning(source) == 0; }, 5000));
    // Nothing was written beside the source, and no encode began.
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"long.mp4"});
    EXPECT_FALSE(run.error().contains(QRegularExpression("^encode ", QRegularExpression::MultilineOption)))
        << run.transcript();

    // Let run, the samples tell what the video reaches, and the plan's line says it.
    TamselRun whole({"convert", "--encoder", "ffmpeg", "--yes", clip("short.mp4")}, configHome());
    ASSERT_EQ(whole.exitCode(), 0) << whole.transcript();
    const QRegularExpressionMatch sampled =
        QRegularExpression("Samples of the source: the video reaches (\\d+) of 8000 kbit/s; predicted image (\\d+) bytes")
            .match(whole.error());
    ASSERT_TRUE(sampled.hasMatch()) << whole.transcript();
    EXPECT_LE(sampled.captured(1).toInt(), 8000);
    const long long mb = std::llround(sampled.captured(2).toDouble() / 1e6);
    EXPECT_TRUE(whole.error().contains(QStringLiteral("\nPredicted size: %1 MB ").arg(mb))) << whole.transcript();
}

TEST_F(CommandLineRun, AUsageErrorShowsTheUsage)
{
    for (const QStringList& arguments : {QStringList{"convert"}, QStringList{"convert", "--fit", "cd", "a.mp4"},
                                         QStringList{"probe", "a.mp4", "b.mp4"}}) {
        TamselRun run(arguments, configHome());
        EXPECT_EQ(run.exitCode(), 2) << run.transcript();
        EXPECT_TRUE(run.error().startsWith("tamsel: ")) << run.transcript();
        EXPECT_TRUE(run.error().contains("Usage: tamsel " + arguments.first())) << run.transcript();
        EXPECT_TRUE(run.output().isEmpty());
    }
}

TEST_F(CommandLineRun, AQuestionWithoutYesEndsTheRunBeforeAnythingIsWritten)
{
    const QString source = clip("short.mp4");
    const QString target = path("kept.mpg");
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();

    TamselRun run({"convert", "--quiet", "--output", target, source}, configHome());
    EXPECT_EQ(run.exitCode(), 3) << run.transcript();
    EXPECT_TRUE(run.error().contains("The target file already exists:\n" + target + "\nOverwrite it?"))
        << run.transcript();
    EXPECT_TRUE(run.error().contains("--yes"));
    // Quiet keeps the notes back, never the question.
    EXPECT_FALSE(run.error().contains("Recommend Bitrate")) << run.transcript();
    EXPECT_EQ(QFileInfo(target).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(path("DVD")));
}

TEST_F(CommandLineRun, AFailedStepTellsTheToolsLastLinesAndKeepsALog)
{
    const QString source = clip("short.mp4");
    // dvdauthor makes its target folder, but not the folders above it.
    const QString dvd = path("missing/DVD");
    TamselRun run({"convert", "--verbose", "--dvd", dvd, "--yes", source}, configHome());
    EXPECT_EQ(run.exitCode(), 1) << run.transcript();
    EXPECT_TRUE(run.error().contains("DVDAuthor return an error")) << run.transcript();
    EXPECT_TRUE(run.error().contains("the tool's last lines:")) << run.transcript();
    const QString log = path("short.mpg.log");
    EXPECT_TRUE(run.error().contains(log)) << run.transcript();
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains("dvdauthor"));
    // The encode had finished: its stream stays.
    EXPECT_GT(QFileInfo(path("short.mpg")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(dvd));
    // Verbose: the tools' own words as they come, the encoder's among them.
    EXPECT_TRUE(run.error().contains("Duration: 00:00:03")) << run.transcript();
    EXPECT_TRUE(run.error().contains("DVDAuthor::dvdauthor, version")) << run.transcript();
}

TEST_F(CommandLineRun, ProbeJsonReadsBack)
{
    const QString source = clip("short.mp4");
    TamselRun run({"probe", "--json", source}, configHome());
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.output().toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.transcript();
    EXPECT_EQ(json["source"].toString(), source);
    EXPECT_NEAR(json["playTimeSeconds"].toDouble(), 3.0, 0.1);
    EXPECT_EQ(json["width"].toInt(), 320);
    EXPECT_EQ(json["height"].toInt(), 240);
    EXPECT_NEAR(json["displayAspect"].toDouble(), 4.0 / 3.0, 0.01);
    EXPECT_EQ(json["rotation"].toInt(), 0);
    EXPECT_DOUBLE_EQ(json["frameRate"].toDouble(), 25.0);
    EXPECT_EQ(json["audioCodec"].toString(), "AAC");
    EXPECT_EQ(json["audioChannels"].toInt(), 2);
    EXPECT_EQ(json["recommendedVideoBitrate"].toInt(), 8000);
    EXPECT_EQ(json["aspect"].toString(), "4:3");
    EXPECT_EQ(json["scale"].toString(), "720:576");
    EXPECT_GT(json["predictedImageBytes"].toDouble(), 0);

    TamselRun text({"probe", source}, configHome());
    ASSERT_EQ(text.exitCode(), 0) << text.transcript();
    EXPECT_TRUE(text.output().contains("Recommend Bitrate: 8000")) << text.transcript();
    EXPECT_TRUE(text.output().contains("Predicted size: ")) << text.transcript();
}

TEST_F(CommandLineRun, ASourceThatIsNoVideoFailsWithTheProbesReason)
{
    const QString notVideo = path("notes.txt");
    QFile file(notVideo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no video here");
    file.close();
    TamselRun run({"convert", "--yes", notVideo}, configHome());
    EXPECT_EQ(run.exitCode(), 1) << run.transcript();
    EXPECT_TRUE(run.error().contains("cannot probe " + notVideo)) << run.transcript();
    EXPECT_FALSE(QFileInfo::exists(path("notes.mpg")));
}

} // namespace
