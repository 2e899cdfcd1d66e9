/*
 * Carries out the single steps of authoring: refusing a target that holds a DVD folder, assembling
 * one title's project values and dvdauthor's environment, judging an mkisofs run, clearing the
 * packed DVD folder and starting the burner. The functions share no state; the caller runs them in
 * order, and RemoveDvdFolders is meant to follow only an empty ImageFailure.
 */
#include "authoring/AuthoringSteps.h"

#include "authoring/BurnerArguments.h"
#include "authoring/ChapterMarks.h"
#include "authoring/FolderCleanup.h"
#include "conversion/EncoderResult.h"
#include "platform/ProgramStarter.h"

#include <QFileInfo>

bool HoldsDvdFolder(const QString& target)
{
    return QFileInfo(target + QStringLiteral("/VIDEO_TS")).isDir();
}

ProjectValues TitleProject(const QString& source, const QString& target, const QString& tvStandardName,
                           const QString& aspectName, const QString& pictureSize, const QString& language,
                           std::optional<qint64> playTimeMilliseconds)
{
    ProjectValues values;
    values.target = target;
    values.tvStandard = tvStandardName;
    values.aspect = aspectName;
    // Widescreen is set only when the aspect text equals NameOf's 16:9 name exactly, so a
    // differently spelled text leaves it off.
    values.widescreen = aspectName == NameOf(DvdAspect::Wide16x9);
    values.pictureSize = pictureSize;
    values.language = language;
    values.source = source;
    // An unknown play time yields the start mark alone.
    values.chapters = ChapterMarks(playTimeMilliseconds);
    return values;
}

QProcessEnvironment DvdauthorEnvironment(const QString& tvStandardName)
{
    // Starts from the whole system environment so dvdauthor keeps PATH and the rest; VIDEO_FORMAT
    // is added or overwritten.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIDEO_FORMAT"), tvStandardName);
    return environment;
}

QString ImageFailure(quint32 exitCode, const QString& image)
{
    // The clean-up throws the DVD folder away: only a finished image may replace it.
    if (exitCode != 0)
        return QStringLiteral("mkisofs ended with exitcode %1: the DVD folder and the project file are kept")
            .arg(exitCode);
    // A zero exit code is not enough on its own: the image file must also have been written.
    if (!WroteOutput(image))
        return QStringLiteral("No ISO image was written: %1").arg(image);
    return QString();
}

void RemoveDvdFolders(const QString& target)
{
    // The final "/" is needed because DeleteMatchingFiles joins folder and name directly.
    const QString videoFolder = target + QStringLiteral("/VIDEO_TS/");
    const QString audioFolder = target + QStringLiteral("/AUDIO_TS/");
    DeleteMatchingFiles(videoFolder, QStringLiteral("*.*"));
    DeleteMatchingFiles(audioFolder, QStringLiteral("*.*"));
    // Folders are removed only after being emptied; RemoveFolder throws at the first failure, so a
    // VIDEO_TS that stays leaves AUDIO_TS in place too.
    RemoveFolder(videoFolder);
    RemoveFolder(audioFolder);
}

QString StartBurner(ProgramStarter& starter, const BurnSettings& burner, const QString& image)
{
    // The template is filled even without a program: a broken one is reported either way.
    const QStringList arguments = BurnerArguments(burner.params, image);
    if (burner.program.isEmpty())
        return QString();
    const StartResult started = starter.start(burner.program, arguments, QString());
    if (started.started)
        return QString();
    // The reason comes from the starter's own failure text.
    return QStringLiteral("Cannot start the burner \"%1\": %2").arg(burner.program, started.failure);
}
