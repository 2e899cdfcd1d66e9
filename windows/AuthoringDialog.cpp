/*
 * A modal dialog that takes a VOB file and a target folder and drives two console programs through
 * ConsoleRunner objects, one for dvdauthor and one for the ISO. Every button click and every
 * runner signal is run through guarded, which hands it to RunGuarded with the dialogs service, so
 * an AppError a handler throws does not leave the event loop. The dvdauthor path is looked up when
 * the program shows the dialog. Both runners are stopped when the dialog is done and again when it
 * is destroyed.
 */
#include "windows/AuthoringDialog.h"

#include "authoring/AuthoringPaths.h"
#include "authoring/FileSizeLabel.h"
#include "platform/AppError.h"
#include "platform/ConsoleRunner.h"
#include "platform/ProgramFolder.h"
#include "windows/ChoiceIndexes.h"
#include "windows/ControlNames.h"
#include "windows/Dialogs.h"
#include "windows/HandlerGuard.h"
#include "windows/MemoLines.h"
#include "windows/WindowLook.h"
#include "ui_AuthoringDialog.h"

#include <QFile>
#include <QKeyEvent>
#include <QShowEvent>

namespace {

const QString kOpenFilter = QStringLiteral("VOB (*.vob);;All files (*)");
const QString kPickTitle = QStringLiteral("Target folder for the DVD");

} // namespace

AuthoringDialog::AuthoringDialog(PlatformServices services, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AuthoringDialog>()), services_(std::move(services))
{
    ui->setupUi(this);
    NameAuthoringDialogControls(*this);
    ApplyWindowLook(*this);
    setModal(true);
    resize(483, 216);
    // Centred on the parent's top-level window; with no parent the dialog keeps the position the
    // window system gives it.
    if (QWidget* over = parent ? parent->window() : nullptr)
        move(over->geometry().center() - rect().center());

    // Both runners are children of the dialog, so Qt deletes them with it; the destructor stops
    // them first.
    dvdauthorRunner_ = new ConsoleRunner(this);
    dvdauthorRunner_->setObjectName(QStringLiteral("JvCreateProcess1"));
    isoRunner_ = new ConsoleRunner(this);
    isoRunner_->setObjectName(QStringLiteral("JvCreateProcess2"));
    connectHandlers();
}

AuthoringDialog::~AuthoringDialog()
{
    dvdauthorRunner_->stop();
    isoRunner_->stop();
}

template <typename Handler>
void AuthoringDialog::guarded(Handler&& handler)
{
    RunGuarded(services_.dialogs, this, std::forward<Handler>(handler));
}

void AuthoringDialog::connectHandlers()
{
    // Turns a member-function pointer into a clicked handler, so each button's work runs inside
    // guarded like the runner signals.
    const auto onClick = [this](QAbstractButton* button, void (AuthoringDialog::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(ui->openButton, &AuthoringDialog::pickVob);
    onClick(ui->targetButton, &AuthoringDialog::pickTarget);
    onClick(ui->closeButton, &AuthoringDialog::closeDialog);
    onClick(ui->startButton, &AuthoringDialog::startAuthoring);
    // "clicked" comes from the user only.
    onClick(ui->burnIsoCheck, &AuthoringDialog::onBurnIsoClicked);

    // The output text and its new-line flag go to the dvdauthor handler unchanged; the ISO runner
    // below is wired the same way.
    connect(dvdauthorRunner_, &ConsoleRunner::textRead, this, [this](const QString& text, bool startsOnNewLine) {
        guarded([&] { onDvdauthorOutput(text, startsOnNewLine); });
    });
    connect(dvdauthorRunner_, &ConsoleRunner::ended, this,
            [this](quint32 code) { guarded([this, code] { onDvdauthorEnded(code); }); });
    connect(isoRunner_, &ConsoleRunner::textRead, this, [this](const QString& text, bool startsOnNewLine) {
        guarded([&] { onIsoOutput(text, startsOnNewLine); });
    });
    connect(isoRunner_, &ConsoleRunner::ended, this,
            [this](quint32 code) { guarded([this, code] { onIsoEnded(code); }); });
}

void AuthoringDialog::fill(const AuthoringValues& values)
{
    ui->vobEdit->setText(values.source);
    ui->targetEdit->setText(values.target);
    ui->pictureSizeEdit->setText(values.pictureSize);
    ui->aspectCombo->setCurrentIndex(IndexOf(values.aspect));
    ui->tvStandardCombo->setCurrentIndex(IndexOf(values.tvStandard));
}

void AuthoringDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for (show or exec) looks for dvdauthor, not one the window
    // system sends, for example on restoring from minimised.
    if (!event->spontaneous())
        guarded([this] { findDvdauthor(); });
}

void AuthoringDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape would close the dialog and with it end a run; only "Close" and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AuthoringDialog::done(int result)
{
    // A run that outlives its dialog could hand nothing on: end it, and handle nothing more of it.
    dvdauthorRunner_->stop();
    isoRunner_->stop();
    QDialog::done(result);
}

void AuthoringDialog::findDvdauthor()
{
    // The fallback when FindProgram finds nothing; programFolder is joined without a separator, so
    // it must already end in one.
    const QString beside = services_.programFolder + QStringLiteral("dvdauthor");
    const QString found = FindProgram(services_.programFolder, QStringLiteral("dvdauthor"));
    dvdauthorPath = found.isEmpty() ? beside : found;
}

void AuthoringDialog::pickVob()
{
    const std::optional<QString> chosen = services_.dialogs.openFile(this, kOpenFilter);
    if (!chosen)
        return;
    ui->vobEdit->setText(*chosen);
    // Opened only to learn the size. On failure the edit already holds the new path, while the
    // size label and target keep their earlier text.
    QFile file(*chosen);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(*chosen, file.errorString()));
    const qint64 size = file.size();
    file.close();
    ui->fileSizeLabel->setText(FileSizeLabel(size));
    ui->fileSizeLabel->adjustSize();
    // The target is derived afresh from the chosen source each time a VOB is picked.
    ui->targetEdit->setText(DefaultTarget(ui->vobEdit->text()));
}

void AuthoringDialog::pickTarget()
{
    QString path;
    if (const std::optional<QString> picked = services_.dialogs.pickFolder(this, kPickTitle))
        path = *picked;
    ui->targetEdit->setText(path);
}

void AuthoringDialog::onBurnIsoClicked()
{
    // Ticking burn also ticks make ISO; unticking burn leaves make ISO as it is.
    if (ui->burnIsoCheck->isChecked())
        ui->makeIsoCheck->setChecked(true);
}

void AuthoringDialog::closeDialog()
{
    // reject goes through done, which stops both runners before the dialog closes.
    reject();
}

void AuthoringDialog::addMemoLine(const QString& text)
{
    ::AddMemoLine(*ui->memo, text);
}
