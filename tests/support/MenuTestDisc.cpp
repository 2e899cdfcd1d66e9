/*
 * Builds a small menu disc for tests in the order a run does. MakeMenuTestDisc plans the title
 * sets and gets the layout from DiscMenuLayout. It runs the tool steps from DrawnDiscMenus through
 * RunMenuStep, then writes the authoring project as XML and hands it to dvdauthor. Each stage
 * stops at its first failure and leaves the reason in failure, with dvdFolder still empty.
 */
#include "MenuTestDisc.h"

#include "TestClips.h"

#include "menu/DrawnDiscMenus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The streams' play time (MakeDvdStream): one chapter each.
constexpr qint64 kTestStreamMs = 1000;

} // namespace

int RunMenuStep(const MenuStep& step, QString* output)
{
    QProcess process;
    if (!step.standardInput.isEmpty())
        process.setStandardInputFile(step.standardInput);
    if (!step.standardOutput.isEmpty())
        process.setStandardOutputFile(step.standardOutput);
    else
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(step.command.program, step.command.arguments);
    if (!process.waitForStarted(10000))
        return -1;
    process.waitForFinished(120000);
    // With standard output going to the step's file, only standard error is left to read;
    // otherwise the merged channel holds both.
    const QString messages = QString::fromLocal8Bit(step.standardOutput.isEmpty() ? process.readAllStandardOutput()
                                                                                : process.readAllStandardError());
    if (output)
        *output = step.command.rendered + QLatin1Char('\n') + messages;
    // A crash counts as -1, the same as a step that never started.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool RunMenuPageSteps(const WrittenMenu& work, QString* output)
{
    for (const MenuPageFiles& page : work.pages) {
        for (const MenuStep& step : page.steps) {
            // output is rewritten by every step, so on failure it holds just the failing step's
            // command and messages.
            if (RunMenuStep(step, output) != 0)
                return false;
        }
    }
    return true;
}

MenuTestDisc MakeMenuTestDisc(const QString& work, const QStringList& titleStreams,
                              const QList<TestTitleSet>& titleSets, TvStandard standard, DvdAspect menuAspect,
                              const std::function<void(AuthoringProject&)>& tamper)
{
    MenuTestDisc disc;
    const int count = int(titleStreams.size());
    DiscPlan plan;
    for (const TestTitleSet& set : titleSets)
        plan.titleSets << TitleSetPlan{set.aspect, 2, set.entries, {}};
    // Maps each stream's place in the list to its title number on the disc; the menu request and
    // the caller both use it.
    disc.discTitles = DiscTitleNumbers(plan.titleSets, count);

    DiscMenuRequest request;
    QList<AuthoredTitle> titles;
    for (const QString& stream : titleStreams) {
        // Each title gets the fixed test play time, and its button text is the file name without
        // its last suffix: "clip.one.vob" gives "clip.one".
        request.titles << DiscMenuTitle{stream, QFileInfo(stream).completeBaseName(), kTestStreamMs};
        titles << AuthoredTitle{stream, kTestStreamMs};
    }
    request.discTitles = disc.discTitles;
    request.titleText = QStringLiteral("Test disc");
    request.standard = standard;
    request.aspect = menuAspect;
    request.folder = QDir(work).filePath(QStringLiteral("menu"));
    // The layout comes from the request alone, so it is returned even when a later stage fails.
    disc.layout = DiscMenuLayout(request);
    if (!QDir().mkpath(request.folder)) {
        disc.failure = QStringLiteral("cannot make ") + request.folder;
        return disc;
    }
    const DiscMenuBuild menu = DrawnDiscMenus().buildMenu(request);
    if (!menu.error.isEmpty()) {
        disc.failure = menu.error;
        return disc;
    }
    QString output;
    // Steps run in order, and the first non-zero exit ends the build with that step's messages as
    // the failure.
    for (const ToolStep& step : menu.steps) {
        if (RunMenuStep(step, &output) != 0) {
            disc.failure = output;
            return disc;
        }
    }

    DiscSettings settings;
    settings.tvStandard = standard;
    const QString dvd = QDir(work).filePath(QStringLiteral("DVD"));
    AuthoringProject project = DiscAuthoringProject(plan, settings, titles, dvd, &menu.menus);
    // tamper sees the complete project, menus included, and whatever it changes is what gets
    // written.
    if (tamper)
        tamper(project);
    const QByteArray xml = AuthoringXml(project);
    const QString projectFile = QDir(work).filePath(QStringLiteral("dvdauthor.xml"));
    QFile file(projectFile);
    // A short write counts as a failure, like a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) {
        disc.failure = QStringLiteral("cannot write ") + projectFile;
        return disc;
    }
    // Closed before dvdauthor runs so that it reads the whole project.
    file.close();
    if (RunProgram(QStringLiteral("dvdauthor"), {"-x", projectFile}, &output) != 0) {
        // The failure carries the written XML as well, so a test shows what dvdauthor rejected.
        disc.failure = QString::fromUtf8(xml) + output;
        return disc;
    }
    disc.dvdFolder = dvd;
    return disc;
}
