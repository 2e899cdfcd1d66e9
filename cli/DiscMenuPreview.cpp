#include "cli/DiscMenuPreview.h"

#include "menu/DrawnDiscMenus.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kPictureWaitMs = 60000;

// A picture that cannot be taken leaves a placeholder, as in the run.
bool takePicture(const ToolStep& step)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(step.command.program, step.command.arguments);
    if (!process.waitForFinished(kPictureWaitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

MenuPreview WriteMenuPreview(const DiscProject& project, const DiscPlan& plan, const QString& folder,
                             const QString& programFolder)
{
    MenuPreview preview;
    QTemporaryDir pictures;
    if (!pictures.isValid() || !QDir().mkpath(folder)) {
        preview.error = QStringLiteral("Cannot make the folder %1 for the menu's pages.").arg(folder);
        return preview;
    }
    const DiscMenuRequest request = DiscMenuRequestOf(project, plan, pictures.path(), programFolder);
    const DrawnDiscMenus maker;
    const QList<ToolStep> steps = maker.pictureSteps(request);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!takePicture(steps[i]))
            preview.notes << QStringLiteral("Title %1 \"%2\": no picture of it could be taken; its button shows "
                                            "its number instead.")
                                 .arg(i + 1)
                                 .arg(project.titles[i].name);
    }
    const QList<QImage> pages =
        DrawDiscMenuPages(request, TitlePicturesIn(pictures.path(), int(project.titles.size())), &preview.notes);
    if (pages.isEmpty()) {
        preview.error = QStringLiteral("The menu cannot be laid out for these titles.");
        return preview;
    }
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString file = QDir(folder).absoluteFilePath(QStringLiteral("menu-page-%1.png").arg(i + 1));
        if (!pages[i].save(file, "PNG")) {
            preview.error = QStringLiteral("Cannot write the menu's page %1.").arg(file);
            preview.pages.clear();
            return preview;
        }
        preview.pages << file;
    }
    return preview;
}
