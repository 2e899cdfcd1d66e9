/*
 * Writes the disc menu's pages as PNG files without encoding anything. The titles' pictures are
 * taken one tool step at a time into a temporary folder, then the pages drawn from them are saved
 * into the chosen folder as menu-page-1.png onward. MenuPreviewQuestion looks at that folder first
 * and tells the caller what is already there, so the question can be asked before WriteMenuPreview
 * writes anything. A picture that fails only leaves a note; an unusable folder, a menu that cannot
 * be laid out or a page that cannot be saved ends with an error.
 */
#include "cli/DiscMenuPreview.h"

#include "menu/DrawnDiscMenus.h"
#include "tracks/FileKind.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each picture step gets one minute; a step that runs longer is killed and counted as failed.
constexpr int kPictureWaitMs = 60000;

// A picture that cannot be taken leaves a placeholder, as in the run.
bool takePicture(const ToolStep& step)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(step.command.program, step.command.arguments);
    if (!process.waitForFinished(kPictureWaitMs)) {
        // After the kill it waits again, so the killed process has ended before the QProcess is
        // destroyed.
        process.kill();
        process.waitForFinished();
        return false;
    }
    // A crash or a non-zero exit counts as failure, as a timeout does.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString PageFileName(int page)
{
    return QStringLiteral("menu-page-%1.png").arg(page);
}

} // namespace

QString MenuPreviewQuestion(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return QString();
    const QDir dir(folder);
    // Hidden and system entries count too, so a folder holding only dotfiles is still asked about;
    // . and .. are left out, so an empty folder gives no question.
    const QStringList held = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (held.isEmpty())
        return QString();
    // Only names matching the page pattern are listed as replaced: a folder holding notes.txt and
    // menu-page-1.png holds 2 files, replacing menu-page-1.png.
    const QStringList replaced = dir.entryList({QStringLiteral("menu-page-*.png")}, QDir::AllEntries | QDir::System);
    QString question = QStringLiteral("%1 holds %2 file%3 already; the menu's pages are written among them")
                           .arg(folder)
                           .arg(held.size())
                           .arg(held.size() == 1 ? QString() : QStringLiteral("s"));
    if (!replaced.isEmpty()) {
        // At most five names are shown: with eight page files the text names five and adds " and 3
        // more".
        constexpr qsizetype kNamed = 5;
        QString names = replaced.mid(0, kNamed).join(QStringLiteral(", "));
        if (replaced.size() > kNamed)
            names += QStringLiteral(" and %1 more").arg(replaced.size() - kNamed);
        question += QStringLiteral(", replacing %1").arg(names);
    }
    return question + QStringLiteral(".\nWrite the pages there?");
}

MenuPreview WriteMenuPreview(const DiscProject& project, const DiscPlan& plan, const QString& folder,
                             const QString& programFolder)
{
    MenuPreview preview;
    // Something that exists but is no folder is refused before anything is made, and
    // SpecialFileKind names what it is.
    if (const QFileInfo info(folder); info.exists() && !info.isDir()) {
        preview.error = QStringLiteral("--menu-preview: %1 is %2, not a folder for the menu's pages.")
                            .arg(folder, SpecialFileKind(folder));
        return preview;
    }
    // The pictures go to a temporary folder that is removed when it goes out of scope, so only the
    // pages reach folder.
    QTemporaryDir pictures;
    if (!pictures.isValid() || !QDir().mkpath(folder)) {
        preview.error = QStringLiteral("Cannot make the folder %1 for the menu's pages.").arg(folder);
        return preview;
    }
    const DiscMenuRequest request = DiscMenuRequestOf(project, plan, pictures.path(), programFolder);
    const DrawnDiscMenus maker;
    const QList<ToolStep> steps = maker.pictureSteps(request);
    // Steps are matched to titles by position: step i is taken as the picture of
    // project.titles[i], shown to the user as title i+1.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!takePicture(steps[i]))
            preview.notes << QStringLiteral("Title %1 \"%2\": no picture of it could be taken; its button shows "
                                            "its number instead.")
                                 .arg(i + 1)
                                 .arg(project.titles[i].name);
    }
    // The pages are drawn from the pictures found in the temporary folder for as many titles as
    // the project has, and the drawing may add notes of its own.
    const QList<QImage> pages =
        DrawDiscMenuPages(request, TitlePicturesIn(pictures.path(), int(project.titles.size())), &preview.notes);
    if (pages.isEmpty()) {
        preview.error = QStringLiteral("The menu cannot be laid out for these titles.");
        return preview;
    }
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Page index 0 is written as menu-page-1.png, index 1 as menu-page-2.png.
        const QString file = QDir(folder).absoluteFilePath(PageFileName(int(i) + 1));
        if (!pages[i].save(file, "PNG")) {
            preview.error = QStringLiteral("Cannot write the menu's page %1.").arg(file);
            // A failed save clears the list, so pages is empty whenever error is set, though files
            // already saved stay on disk.
            preview.pages.clear();
            return preview;
        }
        preview.pages << file;
    }
    return preview;
}
