#pragma once

#include <QMessageBox>

// The program's message box. Ctrl+C copies the whole box as text, caption, message and buttons
// between dashed lines, as the boxes of the desktop the program came from do, so a user can paste
// what a box said into a report; the message can also be selected with the mouse.
class MessageBox : public QMessageBox {
    Q_OBJECT
public:
    MessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
               QWidget* parent = nullptr);

    // What Ctrl+C puts on the clipboard.
    QString copyText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
