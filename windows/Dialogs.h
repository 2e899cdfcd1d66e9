#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The boxes and pickers the windows show. Tests answer them through a scripted fake.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Error };

    virtual ~Dialogs() = default;

    // A box with an OK button.
    virtual void showMessage(QWidget* owner, const QString& caption, const QString& text, Icon icon) = 0;
    // A box with Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* owner, const QString& caption, const QString& text, Icon icon) = 0;
    // The box for an error that ended a handler.
    virtual void showError(QWidget* owner, const QString& text) = 0;
    // A file to open; nothing when cancelled. An empty filter lists every file.
    virtual std::optional<QString> openFile(QWidget* owner, const QString& filter) = 0;
    // Several files to open, in the order picked; empty when cancelled.
    virtual QStringList openFiles(QWidget* owner, const QString& filter) = 0;
    // A file to write, named by the user; nothing when cancelled. Whether a file there may be
    // replaced is the caller's question.
    virtual std::optional<QString> saveFile(QWidget* owner, const QString& filter, const QString& proposed) = 0;
    // A folder; nothing when cancelled.
    virtual std::optional<QString> pickFolder(QWidget* owner, const QString& title) = 0;
};

// The desktop's own boxes and pickers.
class QtDialogs : public Dialogs {
public:
    void showMessage(QWidget* owner, const QString& caption, const QString& text, Icon icon) override;
    bool askYesNo(QWidget* owner, const QString& caption, const QString& text, Icon icon) override;
    void showError(QWidget* owner, const QString& text) override;
    std::optional<QString> openFile(QWidget* owner, const QString& filter) override;
    QStringList openFiles(QWidget* owner, const QString& filter) override;
    std::optional<QString> saveFile(QWidget* owner, const QString& filter, const QString& proposed) override;
    std::optional<QString> pickFolder(QWidget* owner, const QString& title) override;
};
