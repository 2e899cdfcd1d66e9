#pragma once

#include "platform/LineSplitter.h"

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>

class Dialogs;
class QWidget;

// Runs one command for the main window: the child in a process group of its own, its
// standard output and error joined, reported as lines and then its end. Everything is
// reported on the thread that owns the runner, in order.
class DosCommand : public QObject {
    Q_OBJECT
public:
    // What a reported end carries when the child was ended by starting the runner again.
    static constexpr quint32 StillActive = 259;
    // What a reported end carries when the child could not be started.
    static constexpr quint32 NotStarted = 0xFFFFFFFFu;

    DosCommand(Dialogs& dialogs, QWidget* owner, QObject* parent = nullptr);
    ~DosCommand() override;

    void setCommand(const QString& program, const QStringList& arguments);
    void setEnvironment(const QProcessEnvironment& environment) { environment_ = environment; }

    // Starts the command. A child that still runs is ended first and its end reported with
    // StillActive; a child that cannot be started shows "A required Program doesn't exist."
    // and reports an end with NotStarted.
    void Execute();

    bool isRunning() const;
    // Ctrl+C for the child's whole process group, as its terminal would send it.
    void Interrupt();
    // Ends the child and its group at once, without reporting anything more.
    void Stop();
    // Waits until the child has gone; false on time-out.
    bool waitForEnd(int milliseconds);

signals:
    void NewLine(const QString& line, LineSplitter::Kind kind);
    void Terminated(quint32 exitCode);

private:
    struct Run;
    void finishRun(Run* run, quint32 exitCode);

    Dialogs& dialogs_;
    QWidget* owner_;
    QString program_;
    QStringList arguments_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<Run> run_;
};
