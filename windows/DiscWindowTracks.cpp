/*
 * Shows the tracks of the one selected title and copies a track choice from it to every title.
 * With no row or several rows selected, the track list is cleared and applying does nothing. The
 * choice for the other titles is matched by language, and anything a title cannot match is written
 * to the log.
 */
#include "windows/DiscWindow.h"

#include "windows/DiscTitleModel.h"
#include "windows/DiscTitleView.h"
#include "windows/DiscTrackList.h"
#include "disc/TrackRequest.h"

#include <QStatusBar>

void DiscWindow::showTitleTracks()
{
    const QList<int> rows = titleList_->selectedRowNumbers();
    if (rows.size() != 1) {
        trackList_->clear();
        return;
    }
    trackList_->setTitle(model_->titles().at(rows.first()));
}

void DiscWindow::applyTracksToAll(const TitleTrackChoice& choice)
{
    const QList<int> rows = titleList_->selectedRowNumbers();
    if (rows.size() != 1)
        return;
    QStringList notes;
    const QList<DiscTitle> titles = model_->titles();
    for (int row = 0; row < titles.size(); ++row) {
        // The selected title takes the choice as given; each other title gets the choice from
        // ChoiceByLanguages, which adds to notes.
        model_->setTitleTracks(row, row == rows.first() ? choice : ChoiceByLanguages(choice, titles[row], notes));
    }
    // What a title lacks is said, not left for the disc to show.
    for (const QString& note : notes)
        addLogLine(note);
    statusBar()->showMessage(notes.isEmpty() ? QStringLiteral("The tracks are applied to all titles.")
                                             : QStringLiteral("The tracks are applied to all titles; see the log for "
                                                              "what some titles lack."),
                             5000);
}
