#pragma once

#include "platform/LineSplitter.h"

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>

// Runs one command for the main window: the child in a process group of its own, its
// standard output and error joined, reported as lines and then its end. Everything is
// reported on the thread that owns the runner, in order.
class LineRunner : public QObject {
    Q_OBJECT
public:
    // What a reported end carries when the child was ended by starting the runner again: the
    // value Windows gives a process that is still active, which the program has always shown.
    static constexpr quint32 StillActive = 259;
    // What a reported end carries when the child could not be started: the largest unsigned
    // 32-bit code, since end codes have always been unsigned 32-bit numbers and none is negative.
    static constexpr quint32 NotStarted = 0xFFFFFFFFu;

    explicit LineRunner(QObject* parent = nullptr);
    ~LineRunner() override;

    void setCommand(const QString& program, const QStringList& arguments);
    void setEnvironment(const QProcessEnvironment& environment) { environment_ = environment; }
    // A file the child reads as its standard input, and one it writes its standard output into
    // (a tool that works as a filter, such as spumux); its error output is then what is reported.
    // Empty: no input, and the output reported with the errors. Kept for later starts.
    void setStandardInputFile(const QString& path) { standardInput_ = path; }
    void setStandardOutputFile(const QString& path) { standardOutput_ = path; }

    // Starts the command. A child that still runs is ended first and its end reported with
    // StillActive; a child that cannot be started reports an end with NotStarted and the reason.
    void start();

    bool isRunning() const;
    // Ctrl+C for the child's whole process group, as its terminal would send it.
    void interrupt();
    // Ends the child and its group at once, without reporting anything more.
    void stop();
    // Waits until the child has gone; false on time-out.
    bool waitForEnd(int milliseconds);

signals:
    void lineRead(const QString& line, LineSplitter::Kind kind);
    // notStartedReason is empty unless the child could not be started.
    void ended(quint32 exitCode, const QString& notStartedReason);

private:
    struct Run;
    void finishRun(Run* run, quint32 exitCode, const QString& notStartedReason = QString());

    QString program_;
    QStringList arguments_;
    QString standardInput_;
    QString standardOutput_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<Run> run_;
};
