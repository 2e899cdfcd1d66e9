#pragma once

#include "authoring/BurnSettings.h"
#include "cli/CommandLine.h"
#include "cli/DiscCommandPlan.h"
#include "cli/DiscProgress.h"
#include "disc/DiscRun.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <optional>

class Console;

// `tamsel disc`: the disc window's road without a window. Every source probed, the plan shown
// and its questions asked before anything is encoded, then the core's DiscRun, whose progress
// and notes go to the console. A failed step leaves the tools' output in a log beside the DVD
// folder; a termination signal stops the run, and what was half-made goes.
class DiscCommandRun : public QObject {
    Q_OBJECT
public:
    DiscCommandRun(DiscOptions options, Console& console, bool terminal, QString programFolder,
                   QObject* parent = nullptr);
    ~DiscCommandRun() override;

    // Reads, probes, plans, asks and starts the run. An exit code when it ended before any
    // tool started (a source that cannot be probed, a refusal, a question without --yes).
    std::optional<int> start();
    // After a termination signal ended the tools: stops the run, so that what was half-made is
    // removed and what was finished stays for the next run.
    void stopAfterSignal();

signals:
    void finished(int exitCode);

private:
    // The titles of the project and the sources, with their facts; an exit code when one is
    // refused.
    std::optional<int> readDisc();
    // --save-project: a project there is replaced only when the user says so, anything else
    // never; an exit code when it was not saved.
    std::optional<int> saveProject();
    // --menu-preview: the pages written, nothing encoded; the exit code.
    int writeMenuPreview();
    void onToolLine(const QString& line);
    void onFinished(const DiscRun::Result& result);

    DiscOptions options_;
    Console& console_;
    QString programFolder_;
    DiscProject project_;
    DiscCommandPlan plan_;
    BurnSettings burner_;
    std::optional<DiscProgress> progress_;
    DiscRun* run_ = nullptr;
    QTimer clock_; // moves a terminal's line on while the tools are silent
    bool terminal_;
    // The tools' command lines and output, for the log a failure leaves.
    QStringList log_;
};
