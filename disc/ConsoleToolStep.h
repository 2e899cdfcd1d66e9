#pragma once

#include "conversion/EncoderBackend.h"
#include "platform/ToolLastLines.h"
#include "platform/ToolStep.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <optional>

class ConsoleRunner;

// One outside tool of the disc's road (dvdauthor, mkisofs, a menu tool): started with its
// argument list, its lines told, its progress read, its last lines kept for the message that
// names it when it fails.
struct ConsoleToolRequest {
    ToolStep step;
    std::optional<QProcessEnvironment> environment;
    std::unique_ptr<ProgressReader> progress; // none: the tool tells no progress
};

class ConsoleToolStep : public QObject {
    Q_OBJECT
public:
    explicit ConsoleToolStep(ConsoleToolRequest request, QObject* parent = nullptr);
    ~ConsoleToolStep() override;

    // Everything after is reported by signals, ending with finished(); the reports come from
    // the event loop, never from inside start() or stop().
    void start();
    // Ends the tool; reports nothing more.
    void stop();

    // The tool's program, as a message names it ("dvdauthor").
    QString toolName() const;
    const ToolLastLines& lastLines() const { return lastLines_; }

signals:
    // The command line first, then each line the tool writes.
    void line(const QString& text);
    void progress(int percent);
    // notStarted: why the tool could not be started; empty when it ran and ended with exitCode.
    void finished(quint32 exitCode, const QString& notStarted);

private:
    void onText(const QString& text, bool startsOnNewLine);

    ConsoleToolRequest request_;
    ConsoleRunner* runner_ = nullptr;
    ToolLastLines lastLines_;
    int percent_ = 0;
    bool running_ = false;
};
