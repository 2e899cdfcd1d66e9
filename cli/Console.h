#pragma once

#include "cli/ProgressLine.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <optional>

// Where the command line writes: notes, progress and the tools' own lines to standard error,
// the result to standard output. --quiet keeps notes and progress back, --verbose adds the
// tools' lines; errors are always written.
class Console {
public:
    enum class Detail { Quiet, Normal, Verbose };
    Console(Detail detail, bool terminal, FILE* out = stdout, FILE* err = stderr);

    void note(const QString& text);
    void error(const QString& text);
    void toolLine(const QString& line);
    void result(const QString& text);
    // A question the windows ask: answered yes by --yes (and said so), otherwise written with
    // how to answer it, and the run ends. Whether it was answered yes.
    bool ask(const QString& question, bool answeredYes);

    // One step at a time: its progress line from beginStep to endStep.
    void beginStep(const QString& name);
    void progress(std::optional<int> percent);
    // The same with the time left as the step itself tells it (nothing: the same pace to the
    // end) and a detail that a terminal's line shows after it (what the step is doing now).
    void progress(std::optional<int> percent, std::optional<qint64> remainingMs, const QString& detail);
    void endStep(bool succeeded);

    bool verbose() const { return detail_ == Detail::Verbose; }

private:
    void write(FILE* stream, const QString& text);
    // Ends a progress line drawn on the terminal before other text goes below it.
    void leaveProgressLine();

    Detail detail_;
    bool terminal_;
    FILE* out_;
    FILE* err_;
    std::optional<ProgressLine> line_;
    QElapsedTimer stepClock_;
};

// Text of the windows' messages for a terminal: their line ends are CR LF.
QString TerminalText(const QString& text);
