#pragma once

#include "authoring/BurnSettings.h"
#include "authoring/HandoffValues.h"
#include "authoring/TargetBeforeRun.h"
#include "authoring/VobFacts.h"
#include "windows/PlatformServices.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class AuthoringDialog;
}
class ConsoleRunner;

// The authoring dialog: turns an MPEG-2 program stream into a DVD folder with dvdauthor, can
// pack it into an ISO image with mkisofs and hand the image to a burning program. Created per
// use, shown modally and destroyed when it closes.
class AuthoringDialog : public QDialog {
    Q_OBJECT
public:
    explicit AuthoringDialog(PlatformServices services, QWidget* parent = nullptr);
    // Ends a dvdauthor or mkisofs that still runs; nothing of the run is handled afterwards.
    ~AuthoringDialog() override;

    // What the main window fills in before showing the dialog.
    void fill(const AuthoringValues& values);

    // Start empty for each opening.
    QString dvdauthorPath;
    QString burnProgram;
    QString burnParams;

    // Handlers, by control and event.
    void findDvdauthor();
    void pickVob();
    void pickTarget();
    void closeDialog();
    void startAuthoring();
    void onBurnIsoClicked(); // burn implies an image
    void onDvdauthorOutput(const QString& text, bool startsOnNewLine);
    void onDvdauthorEnded(quint32 exitCode);
    void onIsoOutput(const QString& text, bool startsOnNewLine);
    void onIsoEnded(quint32 exitCode);
    // After dvdauthor ended well: the ISO image, when "Make an ISO" is ticked.
    void makeIso();

    ConsoleRunner& dvdauthorRunner() { return *dvdauthorRunner_; }
    ConsoleRunner& isoRunner() { return *isoRunner_; }
    // The project file written by the last "Start"; empty before.
    const QString& projectFile() const { return projectFile_; }

    // Ends the runs before the modal showing ends, however the dialog is closed.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <typename Handler>
    void guarded(Handler&& handler);
    void connectHandlers();
    void addMemoLine(const QString& text);
    // A VOB that breaks DVD-Video's rules: each broken rule to the memo, and the user decides
    // whether to author it all the same. True to go on.
    bool acceptVob(const VobFacts& vob);
    void readBurnSettingsFile();
    // After a failed dvdauthor: what it made in the target goes, so that "Start" works again.
    void removeWhatTheRunMade();

    std::unique_ptr<Ui::AuthoringDialog> ui;
    PlatformServices services_;
    ConsoleRunner* dvdauthorRunner_ = nullptr;
    ConsoleRunner* isoRunner_ = nullptr;
    QString projectFile_;
    // The target as it was before the last dvdauthor run started.
    std::optional<TargetBeforeRun> targetBeforeRun_;
};
