#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>
#include <optional>

// Runs one program for the authoring dialog: hidden, its standard output and error joined,
// its output read in blocks of at most 1024 bytes and reported as console lines (see
// CursorLineBuilder), then its end with the exit code. Everything is reported on the thread
// that owns the runner, in order, and the end only after the output has been reported.
class ConsoleRunner : public QObject {
    Q_OBJECT
public:
    explicit ConsoleRunner(QObject* parent = nullptr);
    // Ends a child that still runs: nothing outlives the runner, and nothing more is reported.
    ~ConsoleRunner() override;

    void setCommand(const QString& program, const QStringList& arguments);
    const QString& program() const { return program_; }
    const QStringList& arguments() const { return arguments_; }
    // The child's environment; without one it inherits the program's.
    void setEnvironment(const QProcessEnvironment& environment) { environment_ = environment; }
    // A file the child reads as its standard input, and one it writes its standard output into
    // (a tool that works as a filter, such as spumux); its error output is then what is reported.
    // Empty: no input, and the output reported with the errors. Kept for later starts.
    void setStandardInputFile(const QString& path) { standardInput_ = path; }
    void setStandardOutputFile(const QString& path) { standardOutput_ = path; }

    // Starts the command and returns at once. Throws AppError when a child of this runner is
    // still running or being read ("Cannot perform this operation when process is running"),
    // or when the program cannot be started; no event follows then.
    void start();

    bool isRunning() const { return child_ != nullptr; }
    // The running child's process id, 0 when none runs.
    qint64 processId() const;
    // Ends the running child and what it started, without reporting anything more.
    void stop();

signals:
    void textRead(const QString& text, bool startsOnNewLine);
    // The child's exit code as an unsigned 32-bit number; a child ended by a signal reports
    // what a shell would, 128 plus the signal.
    void ended(quint32 exitCode);

private:
    struct Child;
    void readBlocks(Child* child);
    void finishChild(Child* child, quint32 exitCode);

    QString program_;
    QStringList arguments_;
    QString standardInput_;
    QString standardOutput_;
    std::optional<QProcessEnvironment> environment_;
    std::unique_ptr<Child> child_;
};
