#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <csignal>
#include <string>

// The built program run as a script runs it: no display, standard error on a pipe.

inline constexpr int kRunMs = 120000;

inline QString ProgramPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tamsel");
}

// One run of `tamsel`, ended when the test leaves however it leaves.
class TamselRun {
public:
    // pathFirst: a folder searched for the tools before PATH. interruptIgnored: started as a
    // script starts a background job, with SIGINT ignored.
    TamselRun(const QStringList& arguments, const QString& configHome, const QString& pathFirst = QString(),
              bool interruptIgnored = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!pathFirst.isEmpty())
            environment.insert(QStringLiteral("PATH"), pathFirst + QLatin1Char(':') + environment.value("PATH"));
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        // A burn settings file of the test's own, never the user's.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        process_.setProcessEnvironment(environment);
        // As from a terminal: the signals the tests send have their default action at the start.
        process_.setChildProcessModifier([interruptIgnored] {
            for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
                ::signal(signalNumber, SIG_DFL);
            if (interruptIgnored)
                ::signal(SIGINT, SIG_IGN);
        });
        process_.start(ProgramPath(), arguments, QIODevice::ReadOnly);
    }
    ~TamselRun()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(5000);
    }

    // Waits for the end; the exit code, or -1 for a crash or a time-out.
    int exitCode(int timeoutMs = kRunMs)
    {
        if (!process_.waitForFinished(timeoutMs))
            return -1;
        collect();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    // Reads standard error until a line matches; false at the end or a time-out.
    bool waitForErrorLine(const QRegularExpression& pattern)
    {
        while (true) {
            process_.setReadChannel(QProcess::StandardError);
            while (process_.canReadLine()) {
                const QString line = QString::fromLocal8Bit(process_.readLine());
                error_ += line;
                if (pattern.match(line).hasMatch())
                    return true;
            }
            if (process_.state() == QProcess::NotRunning || !process_.waitForReadyRead(kRunMs))
                return false;
        }
    }
    void send(int signalNumber) { ::kill(static_cast<pid_t>(process_.processId()), signalNumber); }

    QString output() const { return output_; }
    QString error() const { return error_; }
    std::string transcript() const { return (output_ + QStringLiteral("\n--- stderr:\n") + error_).toStdString(); }

private:
    void collect()
    {
        output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
        error_ += QString::fromLocal8Bit(process_.readAllStandardError());
    }

    QProcess process_;
    QString output_;
    QString error_;
};

