#pragma once

#include "disc/DiscProject.h"
#include "disc/TitleTracks.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// A title's sound tracks and subtitles as the disc window lists them: a box to take each one,
// its language (typed in any form the language table knows, shown as DVD-Video's two letters),
// the order (Up, Down: the first sound track taken plays first), the subtitles shown from the
// start, and "Apply to all titles", which carries the choice to the other titles by language.
class DiscTrackList : public QWidget {
    Q_OBJECT
public:
    explicit DiscTrackList(QWidget* parent = nullptr);

    // Lists the title's tracks with its choice (the default when it has made none); an empty
    // list, disabled, for a title whose tracks were not read.
    void setTitle(const DiscTitle& title);
    void clear();
    // The choice as the list shows it.
    TitleTrackChoice choice() const;

signals:
    // The user changed the choice.
    void choiceEdited(const TitleTrackChoice& choice);
    void applyToAllRequested(const TitleTrackChoice& choice);

private:
    void addRow(bool subtitle, int streamIndex, const QString& file, const QString& text, const QString& language,
                bool taken);
    void moveCurrent(int step);
    void onItemChanged(int row, int column);
    void refreshShownChoices(int keepStream, const QString& keepFile);
    void refreshFirstLabel();
    void edited();

    QTableWidget* table_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* applyAllButton_ = nullptr;
    QComboBox* shownCombo_ = nullptr;
    QLabel* firstLabel_ = nullptr;
    std::optional<TrackPick> burned_;
    bool filling_ = false;
};
