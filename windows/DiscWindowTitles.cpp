/*
 * Turns files from dialogs and drops into titles in the model. Every name first goes through
 * reachable(), which makes it absolute and, where ReachableName offers one, uses a name the tools
 * can open. Project files are opened; everything else goes to addSources, which reads each source
 * and inserts the readable ones together at one row. Adding, removing and moving the selected rows
 * of titleList_ all do nothing while a run works. probeTitles is the read used when a project is
 * opened.
 */
#include "windows/DiscWindow.h"

#include "authoring/AuthoringPaths.h"
#include "conversion/HeldNames.h"
#include "disc/DiscProjectFile.h"
#include "disc/TitleSource.h"
#include "windows/DiscTitleModel.h"
#include "windows/DiscTitleView.h"
#include "windows/Dialogs.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>

namespace {

bool isProjectFile(const QString& file)
{
    // The suffix test ignores case, so a suffix typed in capitals still opens as a project.
    return QFileInfo(file).suffix().compare(kDiscProjectSuffix, Qt::CaseInsensitive) == 0;
}

// A name whose bytes are not UTF-8 comes from the dialog or a drop decoded with replacement
// characters: the file is found by it and reached through a link the tools can open.
QString reachable(const QString& file)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    const QString reached = ReachableName(absolute);
    return reached.isEmpty() ? absolute : reached;
}

} // namespace

void DiscWindow::takeFiles(const QStringList& files, int before)
{
    QStringList videos;
    for (const QString& file : files) {
        // Each project file is opened on its own, in the order given; the videos are added
        // together after the loop.
        if (isProjectFile(file))
            openProjectFile(reachable(file));
        else
            videos << reachable(file);
    }
    if (!videos.isEmpty())
        addSources(videos, before);
}

void DiscWindow::addVideos()
{
    const QStringList files = services_.dialogs.openFiles(this, kVideoFilter);
    // -1 appends at the end.
    if (!files.isEmpty())
        addSources(files, -1);
}

int DiscWindow::addSources(const QStringList& files, int before)
{
    if (isRunning())
        return 0;
    QList<DiscTitle> titles;
    QStringList refused;
    for (const QString& file : files) {
        // reachable is applied here too, so names from the video dialog are treated the same as
        // dropped ones.
        const QString source = reachable(file);
        const TitleSourceRead read = ReadTitleSource(source);
        if (!read.facts) {
            // An unreadable file is reported rather than added, and the remaining files are still
            // read.
            refused << read.problem;
            continue;
        }
        titles << DiscTitle{source, DefaultTitleName(source), *read.facts};
    }
    if (!titles.isEmpty()) {
        const bool wasEmpty = model_->rowCount() == 0;
        // A negative or too large row appends. With 3 rows, before -1 or 7 gives 3, and before 1
        // inserts ahead of the second row.
        const int first = before < 0 || before > model_->rowCount() ? model_->rowCount() : before;
        model_->insertTitles(first, titles);
        QList<int> added;
        for (int i = 0; i < titles.size(); ++i)
            added << first + i;
        // The new rows become the selection; for example, inserting 2 titles at row 1 selects rows
        // 1 and 2.
        titleList_->selectRows(added);
        // A target beside the first video, as the single road proposes it.
        if (wasEmpty && targetEdit_->text().trimmed().isEmpty())
            targetEdit_->setText(QDir(FolderHolding(titles.first().source)).filePath(QStringLiteral("DVD")));
        statusBar()->showMessage(titles.size() == 1 ? QStringLiteral("Added 1 title")
                                                    : QStringLiteral("Added %1 titles").arg(titles.size()),
                                 5000);
    }
    if (!refused.isEmpty()) {
        const QString text = refused.size() == 1
                                 ? QStringLiteral("This video cannot be read, so it was not added:\n%1").arg(refused.first())
                                 : QStringLiteral("These videos cannot be read, so they were not added:\n%1")
                                       .arg(refused.join(QLatin1Char('\n')));
        services_.dialogs.showMessage(this, QStringLiteral("Add videos"), text, Dialogs::Icon::Warning);
    }
    // The count of titles added: 0 when every file was refused or a run is working.
    return int(titles.size());
}

void DiscWindow::removeSelectedTitles()
{
    if (isRunning())
        return;
    const QList<int> rows = titleList_->selectedRowNumbers();
    if (rows.isEmpty())
        return;
    model_->removeTitleRows(rows);
    // The row after the removed ones is picked, so that Delete can be pressed again.
    const int next = std::min(rows.first(), model_->rowCount() - 1);
    if (next >= 0)
        titleList_->selectRows({next});
    updateTitleActions();
}

void DiscWindow::moveSelectedTitles(int step)
{
    if (isRunning())
        return;
    const QList<int> rows = titleList_->selectedRowNumbers();
    // Only a shift that the model reports as done scrolls to the current row and refreshes the
    // actions.
    if (model_->shiftRows(rows, step)) {
        titleList_->scrollTo(titleList_->currentIndex());
        updateTitleActions();
    }
}

void DiscWindow::pickTarget()
{
    if (const std::optional<QString> folder =
            services_.dialogs.pickFolder(this, QStringLiteral("Target folder for the disc")))
        targetEdit_->setText(*folder);
}

std::optional<QList<DiscTitle>> DiscWindow::probeTitles(const QList<DiscTitle>& titles, QString* error) const
{
    QList<DiscTitle> probed = titles;
    // The titles are copied and only their facts are replaced, so everything else comes from the
    // project as saved.
    for (DiscTitle& title : probed) {
        const TitleSourceRead read = ReadTitleSource(title.source);
        if (!read.facts) {
            *error = QStringLiteral("title \"%1\": %2").arg(title.name, read.problem);
            // The first unreadable source ends the probe, and its title name goes into the error;
            // error must not be null.
            return std::nullopt;
        }
        title.facts = *read.facts;
    }
    return probed;
}

void DiscWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only when it carries local files and no run is working; otherwise no drop
    // is offered.
    if (!isRunning() && !LocalFilesOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DiscWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = LocalFilesOf(event->mimeData());
    // The checks are repeated because a run may have started between the enter and the drop.
    if (files.isEmpty() || isRunning())
        return;
    event->acceptProposedAction();
    // takeFiles runs inside guarded, as the run's report and end handlers do.
    guarded([&] { takeFiles(files, -1); });
}
