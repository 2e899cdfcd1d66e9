/*
 * Sets up the modal authoring dialog: one process runner for dvdauthor and one for mkisofs, every
 * control and runner signal routed through guarded, and the values fill passes in. FormShow works
 * out the dvdauthor path each time the program shows the dialog. The source pick also shows the
 * file's size and proposes a target. done and the destructor both stop the two runners, so
 * whichever way the dialog goes away, no run outlives it.
 */
#include "windows/Unit2.h"

#include "authoring/AuthoringPaths.h"
#include "authoring/FileSizeLabel.h"
#include "platform/AppError.h"
#include "platform/CreateProcess.h"
#include "windows/Dialogs.h"
#include "windows/HandlerGuard.h"
#include "windows/MemoLines.h"
#include "platform/ProgramFolder.h"
#include "windows/WindowLook.h"
#include "ui_Unit2.h"

#include <QFile>
#include <QKeyEvent>
#include <QShowEvent>

namespace {

// The file filter for the source pick.
const QString kOpenFilter = QStringLiteral("VOB (*.vob);;All files (*)");
const QString kPickTitle = QStringLiteral("Target folder for the DVD");

} // namespace

// The runners are created after setupUi and before connectHandlers, which connects to them.
TForm2::TForm2(PlatformServices services, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TForm2>()), services_(std::move(services))
{
    ui->setupUi(this);
    ApplyWindowLook(*this);
    setModal(true);
    resize(483, 216);
    // Centred over the parent's top-level window after resizing; without a parent the position is
    // left alone.
    if (QWidget* over = parent ? parent->window() : nullptr)
        move(over->geometry().center() - rect().center());

    JvCreateProcess1 = new CreateProcess(this);
    JvCreateProcess1->setObjectName(QStringLiteral("JvCreateProcess1"));
    JvCreateProcess2 = new CreateProcess(this);
    JvCreateProcess2->setObjectName(QStringLiteral("JvCreateProcess2"));
    connectHandlers();
}

// Stops the runs again for a dialog that is destroyed without passing through done.
TForm2::~TForm2()
{
    JvCreateProcess1->Stop();
    JvCreateProcess2->Stop();
}

template <typename Handler>
void TForm2::guarded(Handler&& handler)
{
    RunGuarded(services_.dialogs, this, std::forward<Handler>(handler));
}

void TForm2::connectHandlers()
{
    // Takes QAbstractButton so that the check box can be wired like the push buttons.
    const auto onClick = [this](QAbstractButton* button, void (TForm2::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(ui->Button1, &TForm2::Button1Click);
    onClick(ui->Button2, &TForm2::Button2Click);
    onClick(ui->Button3, &TForm2::Button3Click);
    onClick(ui->Button4, &TForm2::Button4Click);
    // "clicked" comes from the user only.
    onClick(ui->CheckBox2, &TForm2::CheckBox2Click);

    connect(JvCreateProcess1, &CreateProcess::Read, this, [this](const QString& text, bool startsOnNewLine) {
        guarded([&] { JvCreateProcess1Read(text, startsOnNewLine); });
    });
    connect(JvCreateProcess1, &CreateProcess::Terminate, this,
            [this](quint32 code) { guarded([this, code] { JvCreateProcess1Terminate(code); }); });
    connect(JvCreateProcess2, &CreateProcess::Read, this, [this](const QString& text, bool startsOnNewLine) {
        guarded([&] { JvCreateProcess2Read(text, startsOnNewLine); });
    });
    connect(JvCreateProcess2, &CreateProcess::Terminate, this,
            [this](quint32 code) { guarded([this, code] { JvCreateProcess2Terminate(code); }); });
}

void TForm2::fill(const AuthoringValues& values)
{
    ui->Edit1->setText(values.source);
    ui->Edit2->setText(values.target);
    ui->Edit3->setText(values.pictureSize);
    // The indexes cross over: the aspect goes to ComboBox2 and the TV standard to ComboBox1,
    // matching what Button4Click reads.
    ui->ComboBox2->setCurrentIndex(values.aspectIndex);
    ui->ComboBox1->setCurrentIndex(values.tvStandardIndex);
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program causes, such as exec, run FormShow; a spontaneous re-show from the
    // window system, e.g. after minimising, does not.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // Escape would close the dialog and with it end a run; only "Close" and the close box do.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key keeps it from reaching QDialog, which would reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::done(int result)
{
    // A run that outlives its dialog could hand nothing on: end it, and handle nothing more of it.
    JvCreateProcess1->Stop();
    JvCreateProcess2->Stop();
    // accept, reject and the close box all end here, so the runs always stop before the modal
    // showing returns.
    QDialog::done(result);
}

void TForm2::FormShow()
{
    const QString beside = services_.programFolder + QStringLiteral("dvdauthor");
    const QString found = FindProgram(services_.programFolder, QStringLiteral("dvdauthor"));
    // A program found by FindProgram wins; otherwise the name is appended to programFolder with no
    // separator inserted.
    DvdauthorPath = found.isEmpty() ? beside : found;
}

void TForm2::Button1Click()
{
    const std::optional<QString> chosen = services_.dialogs.openFile(this, kOpenFilter);
    // A cancelled pick changes nothing.
    if (!chosen)
        return;
    // The path is shown before the file is opened, so it stays in Edit1 even when opening fails.
    ui->Edit1->setText(*chosen);
    QFile file(*chosen);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(*chosen, file.errorString()));
    const qint64 size = file.size();
    file.close();
    ui->Label3->setText(FileSizeLabel(size));
    ui->Label3->adjustSize();
    // The target is proposed from the path just placed in Edit1.
    ui->Edit2->setText(DefaultTarget(ui->Edit1->text()));
}

void TForm2::Button2Click()
{
    QString path;
    if (const std::optional<QString> picked = services_.dialogs.pickFolder(this, kPickTitle))
        path = *picked;
    // A cancelled pick leaves path empty, so Edit2 is cleared.
    ui->Edit2->setText(path);
}

void TForm2::CheckBox2Click()
{
    // Ticking burn also ticks the ISO box; unticking it leaves the ISO choice alone.
    if (ui->CheckBox2->isChecked())
        ui->CheckBox1->setChecked(true);
}

void TForm2::Button3Click()
{
    // Goes through done, which stops any run.
    reject();
}

void TForm2::AddMemoLine(const QString& text)
{
    ::AddMemoLine(*ui->Memo1, text);
}
