#include "MenuTestDisc.h"

#include "TestClips.h"

#include "authoring/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
    const QString messages = QString::fromLocal8Bit(step.standardOutput.isEmpty() ? process.readAllStandardOutput()
                                                                                : process.readAllStandardError());
    if (output)
        *output = step.command.rendered + QLatin1Char('\n') + messages;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool RunMenuWork(const MenuWork& work, QString* output)
{
    for (const MenuPageFiles& page : work.pages) {
        for (const MenuStep& step : page.steps) {
            if (RunMenuStep(step, output) != 0)
                return false;
        }
    }
    return true;
}

MenuTestDisc MakeMenuTestDisc(const QString& work, const QStringList& titleStreams, const QList<TestTitleSet>& titleSets,
                              TvStandard standard, DvdAspect menuAspect, const std::function<void(DiscMenus&)>& tamper)
{
    MenuTestDisc disc;
    QStringList names;
    for (const QString& stream : titleStreams)
        names << QFileInfo(stream).completeBaseName();
    disc.layout = LayOutMenu({names, standard, menuAspect});
    if (disc.layout.refused()) {
        disc.failure = disc.layout.refusal;
        return disc;
    }
    disc.discTitles = QList<int>(titleStreams.size(), 0);
    int number = 0;
    for (const TestTitleSet& set : titleSets) {
        for (const int entry : set.entries)
            disc.discTitles[entry] = ++number;
    }

    MenuPageContent content;
    content.discTitle = QStringLiteral("Test disc");
    const MenuWork menuWork = WriteMenuWork(disc.layout, content, MenuAudio{}, work);
    QString output;
    if (menuWork.failed() || !RunMenuWork(menuWork, &output)) {
        disc.failure = menuWork.error + output;
        return disc;
    }

    MenuWiring wiring;
    wiring.discTitles = disc.discTitles;
    wiring.pageVideos = menuWork.pageVideos();
    wiring.standard = standard;
    wiring.aspect = menuAspect;
    DiscMenus menus = WireDiscMenus(disc.layout, wiring);
    if (menus.failed()) {
        disc.failure = menus.error;
        return disc;
    }
    if (tamper)
        tamper(menus);

    const QString dvd = QDir(work).filePath(QStringLiteral("DVD"));
    QString xml = QStringLiteral("<dvdauthor dest=\"%1\">\n").arg(dvd) + VmgmXml(menus);
    for (const TestTitleSet& set : titleSets) {
        xml += QStringLiteral("  <titleset>\n");
        if (!menus.titleSetRoot.pre.isEmpty())
            xml += TitleSetMenusXml(menus, standard, set.aspect);
        xml += QStringLiteral("    <titles>\n      %1\n").arg(TitleSetMenuVideo(standard, set.aspect));
        for (const int entry : set.entries) {
            xml += QStringLiteral("      <pgc>\n        <vob file=\"%1\"/>\n").arg(titleStreams[entry]);
            if (!menus.titlePost.value(entry).isEmpty())
                xml += QStringLiteral("        <post>%1</post>\n").arg(XmlEscaped(menus.titlePost[entry]));
            xml += QStringLiteral("      </pgc>\n");
        }
        xml += QStringLiteral("    </titles>\n  </titleset>\n");
    }
    xml += QStringLiteral("</dvdauthor>\n");
    const QString project = QDir(work).filePath(QStringLiteral("dvdauthor.xml"));
    QFile file(project);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0) {
        disc.failure = QStringLiteral("cannot write ") + project;
        return disc;
    }
    file.close();
    if (RunProgram(QStringLiteral("dvdauthor"), {"-x", project}, &output) != 0) {
        disc.failure = xml + output;
        return disc;
    }
    disc.dvdFolder = dvd;
    return disc;
}
