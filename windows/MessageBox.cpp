/*
 * Copying a message box to the clipboard: Ctrl+C builds the caption, message and button row
 * between dashed lines and puts it on the clipboard, while every other key goes to QMessageBox.
 */
#include "windows/MessageBox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

MessageBox::MessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                       QWidget* parent)
    : QMessageBox(icon, caption, text, buttons, parent)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QString MessageBox::copyText() const
{
    const QString line = QStringLiteral("---------------------------\n");
    QString buttonRow;
    // Each label loses its "&" shortcut markers and is followed by three spaces, so "&Yes" and
    // "&No" give "Yes   No   ".
    for (const QAbstractButton* button : buttons())
        buttonRow += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
    return line + windowTitle() + QLatin1Char('\n') + line + text() + QLatin1Char('\n') + line + buttonRow
         + QLatin1Char('\n') + line;
}

void MessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(copyText());
        // Accepted and returned here, so QMessageBox never sees the Copy key.
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}
