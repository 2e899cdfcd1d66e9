/*
 * Each override of Dialogs records what it was asked (into shown, openFilters, proposedSaves or
 * pickTitles) and answers with the next scripted entry taken off the front of its queue. A test
 * fills the queues before acting and reads the records afterwards; texts() and errors() read shown
 * back in the order the calls came.
 */
#include "FakeDialogs.h"

namespace {

// Removes the first entry even when it is empty, so one empty entry cancels exactly one dialog; an
// empty list or an empty entry both give nullopt.
std::optional<QString> takeAnswer(QStringList& answers)
{
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

} // namespace

void FakeDialogs::showMessage(QWidget*, const QString& caption, const QString& text, Icon icon)
{
    shown.append({QStringLiteral("message"), caption, text, icon});
}

bool FakeDialogs::askYesNo(QWidget*, const QString& caption, const QString& text, Icon icon)
{
    shown.append({QStringLiteral("question"), caption, text, icon});
    if (answers.empty())
        return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeDialogs::showError(QWidget*, const QString& text)
{
    shown.append({QStringLiteral("error"), QString(), text, Icon::Error});
}

std::optional<QString> FakeDialogs::openFile(QWidget*, const QString& filter)
{
    openFilters << filter;
    return takeAnswer(filesToOpen);
}

QStringList FakeDialogs::openFiles(QWidget*, const QString& filter)
{
    openFilters << filter;
    return fileListsToOpen.isEmpty() ? QStringList() : fileListsToOpen.takeFirst();
}

std::optional<QString> FakeDialogs::saveFile(QWidget*, const QString&, const QString& proposed)
{
    proposedSaves << proposed;
    return takeAnswer(filesToSave);
}

std::optional<QString> FakeDialogs::pickFolder(QWidget*, const QString& title)
{
    pickTitles << title;
    return takeAnswer(foldersToPick);
}

QStringList FakeDialogs::texts() const
{
    QStringList all;
    for (const Shown& s : shown)
        all << s.text;
    return all;
}

QStringList FakeDialogs::errors() const
{
    QStringList all;
    for (const Shown& s : shown)
        if (s.kind == QLatin1String("error"))
            all << s.text;
    return all;
}
