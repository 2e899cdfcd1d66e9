#include "windows/DiscWindow.h"

#include "authoring/AuthoringPaths.h"
#include "conversion/SourceProbe.h"
#include "disc/DiscProjectFile.h"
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
    return QFileInfo(file).suffix().compare(kDiscProjectSuffix, Qt::CaseInsensitive) == 0;
}

// The facts of a source, or why it cannot be a title.
std::optional<TitleFacts> probeFacts(const QString& source, QString* why)
{
    if (!QFileInfo(source).isFile()) {
        *why = QStringLiteral("the file does not exist");
        return std::nullopt;
    }
    const SourceProbe probe = ProbeSource(source);
    if (!probe.complete()) {
        *why = probe.error.isEmpty() ? QStringLiteral("it holds no picture that can be read") : probe.error;
        return std::nullopt;
    }
    const TitleFacts facts = FactsOf(probe);
    if (facts.playTimeMs <= 0) {
        *why = QStringLiteral("its play time cannot be read");
        return std::nullopt;
    }
    return facts;
}

} // namespace

void DiscWindow::takeFiles(const QStringList& files, int before)
{
    QStringList videos;
    for (const QString& file : files) {
        if (isProjectFile(file))
            openProjectFile(QFileInfo(file).absoluteFilePath());
        else
            videos << QFileInfo(file).absoluteFilePath();
    }
    if (!videos.isEmpty())
        addSources(videos, before);
}

void DiscWindow::addVideos()
{
    const QStringList files = services_.dialogs.openFiles(this, kVideoFilter);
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
        const QString source = QFileInfo(file).absoluteFilePath();
        QString why;
        const std::optional<TitleFacts> facts = probeFacts(source, &why);
        if (!facts) {
            refused << QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(source), why);
            continue;
        }
        titles << DiscTitle{source, DefaultTitleName(source), *facts};
    }
    if (!titles.isEmpty()) {
        const bool wasEmpty = model_->rowCount() == 0;
        const int first = before < 0 || before > model_->rowCount() ? model_->rowCount() : before;
        model_->insertTitles(first, titles);
        QList<int> added;
        for (int i = 0; i < titles.size(); ++i)
            added << first + i;
        titleList_->selectRows(added);
        // A target beside the first video, as the single road proposes it.
        if (wasEmpty && targetEdit_->text().trimmed().isEmpty())
            targetEdit_->setText(DefaultTarget(titles.first().source));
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
    for (DiscTitle& title : probed) {
        QString why;
        const std::optional<TitleFacts> facts = probeFacts(title.source, &why);
        if (!facts) {
            *error = QStringLiteral("the video \"%1\" of title \"%2\" cannot be read: %3")
                         .arg(QDir::toNativeSeparators(title.source), title.name, why);
            return std::nullopt;
        }
        title.facts = *facts;
    }
    return probed;
}

void DiscWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isRunning() && !LocalFilesOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void DiscWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = LocalFilesOf(event->mimeData());
    if (files.isEmpty() || isRunning())
        return;
    event->acceptProposedAction();
    guarded([&] { takeFiles(files, -1); });
}
