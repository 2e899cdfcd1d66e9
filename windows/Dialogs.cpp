/*
 * Qt message boxes and file pickers behind the Dialogs interface. Each box maps the interface's
 * icon to Qt's, falls back to the application name when no caption is given and runs modally on
 * owner. Each single-result picker turns Qt's empty result for a cancel into nothing.
 */
#include "windows/Dialogs.h"

#include "windows/MessageBox.h"

#include <QApplication>
#include <QFileDialog>

namespace {

QMessageBox::Icon toQt(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::None: break;
    }
    // None, and any value outside the enum, gets no icon.
    return QMessageBox::NoIcon;
}

QString applicationCaption(const QString& caption)
{
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

} // namespace

void QtDialogs::showMessage(QWidget* owner, const QString& caption, const QString& text, Icon icon)
{
    MessageBox box(toQt(icon), applicationCaption(caption), text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtDialogs::askYesNo(QWidget* owner, const QString& caption, const QString& text, Icon icon)
{
    MessageBox box(toQt(icon), applicationCaption(caption), text, QMessageBox::Yes | QMessageBox::No, owner);
    // Any result but Yes, closing the box included, counts as No.
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::showError(QWidget* owner, const QString& text)
{
    // Errors always get the application's name as caption and the error icon.
    showMessage(owner, QString(), text, Icon::Error);
}

std::optional<QString> QtDialogs::openFile(QWidget* owner, const QString& filter)
{
    const QString name = QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QStringList QtDialogs::openFiles(QWidget* owner, const QString& filter)
{
    // Cancelling yields Qt's empty list, which is passed on as it is.
    return QFileDialog::getOpenFileNames(owner, QString(), QString(), filter);
}

std::optional<QString> QtDialogs::saveFile(QWidget* owner, const QString& filter, const QString& proposed)
{
    // The caller knows what may be replaced and asks itself.
    const QString name =
        QFileDialog::getSaveFileName(owner, QString(), proposed, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtDialogs::pickFolder(QWidget* owner, const QString& title)
{
    // An empty start directory leaves the starting place to Qt; ShowDirsOnly lists folders only.
    const QString folder = QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}
