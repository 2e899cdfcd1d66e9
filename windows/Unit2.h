#pragma once

#include "authoring/BurnSettings.h"
#include "authoring/HandoffValues.h"
#include "authoring/TargetBeforeRun.h"
#include "windows/PlatformServices.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class TForm2;
}
class CreateProcess;

// The authoring dialog: turns an MPEG-2 program stream into a DVD folder with dvdauthor, can
// pack it into an ISO image with mkisofs and hand the image to a burning program. Created per
// use, shown modally and destroyed when it closes.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(PlatformServices services, QWidget* parent = nullptr);
    // Ends a dvdauthor or mkisofs that still runs; nothing of the run is handled afterwards.
    ~TForm2() override;

    // What the main window fills in before showing the dialog.
    void fill(const AuthoringValues& values);

    // Start empty for each opening.
    QString DvdauthorPath;
    QString BurnProgram;
    QString BurnParams;

    // Handlers, by control and event.
    void FormShow();
    void Button1Click();   // open a source
    void Button2Click();   // pick the target folder
    void Button3Click();   // close
    void Button4Click();   // start
    void CheckBox2Click(); // burn implies an image
    void JvCreateProcess1Read(const QString& text, bool startsOnNewLine);
    void JvCreateProcess1Terminate(quint32 exitCode);
    void JvCreateProcess2Read(const QString& text, bool startsOnNewLine);
    void JvCreateProcess2Terminate(quint32 exitCode);
    // After dvdauthor ended well: the ISO image, when "Make an ISO" is ticked.
    void MakeIso();

    CreateProcess& dvdauthorRunner() { return *JvCreateProcess1; }
    CreateProcess& isoRunner() { return *JvCreateProcess2; }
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
    void AddMemoLine(const QString& text);
    void ReadBurnSettingsFile();
    // After a failed dvdauthor: what it made in the target goes, so that "Start" works again.
    void RemoveWhatTheRunMade();

    std::unique_ptr<Ui::TForm2> ui;
    PlatformServices services_;
    CreateProcess* JvCreateProcess1 = nullptr;
    CreateProcess* JvCreateProcess2 = nullptr;
    QString projectFile_;
    // The target as it was before the last dvdauthor run started.
    std::optional<TargetBeforeRun> targetBeforeRun_;
};
