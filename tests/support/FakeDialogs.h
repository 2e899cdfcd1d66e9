#pragma once

#include "platform/ProgramStarter.h"
#include "windows/Dialogs.h"
#include "windows/SystemShutdown.h"
#include "QtPrinting.h"

#include <QList>
#include <QStringList>
#include <deque>

// Dialogs that record what was shown and answer from a script.
class FakeDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "message", "question" or "error"
        QString caption;
        QString text;
        Icon icon = Icon::None;
    };

    void showMessage(QWidget* owner, const QString& caption, const QString& text, Icon icon) override;
    bool askYesNo(QWidget* owner, const QString& caption, const QString& text, Icon icon) override;
    void showError(QWidget* owner, const QString& text) override;
    std::optional<QString> openFile(QWidget* owner, const QString& filter) override;
    QStringList openFiles(QWidget* owner, const QString& filter) override;
    std::optional<QString> saveFile(QWidget* owner, const QString& filter, const QString& proposed) override;
    std::optional<QString> pickFolder(QWidget* owner, const QString& title) override;

    // Texts of everything shown, in order.
    QStringList texts() const;
    QStringList errors() const;

    QList<Shown> shown;
    std::deque<bool> answers;                       // for askYesNo; Yes when empty
    // Answers of openFile and pickFolder in turn; an empty entry, or none left, is a cancel.
    QStringList filesToOpen;
    QStringList foldersToPick;
    // Answers of openFiles in turn; an empty list, or none left, is a cancel.
    QList<QStringList> fileListsToOpen;
    // Answers of saveFile in turn, as filesToOpen; the names it proposed, in order.
    QStringList filesToSave;
    QStringList proposedSaves;
    QStringList openFilters;
    QStringList pickTitles;
};

class FakeShutdown : public SystemShutdown {
public:
    bool powerOff() override
    {
        ++requests;
        return true;
    }
    int requests = 0;
};

// Records start requests; answers with startResult, and with failure as the reason when that is false.
class FakeStarter : public ProgramStarter {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    StartResult start(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        starts.append({program, arguments, workingFolder});
        return startResult ? StartResult{true, QString()} : StartResult{false, failure};
    }
    QList<Start> starts;
    bool startResult = true;
    QString failure = QStringLiteral("No such file or directory");
};
