/*
 * Builds the main window, fits and centres it, and connects every button, list, the memo and the
 * two command runners to the window's handlers. Button, list and memo handlers, and the runners'
 * end handlers, go through guarded; the runners' line handlers swallow their own errors instead.
 * DosCommand1 carries the conversion and DosCommand2 the preview, as their accessors show. Memo1
 * is kept short by clearing it once it shows more than kMemoLineCap lines, and CurrentSettings
 * gathers the controls into an EncodeSettings, adding the probed shape only while it still
 * describes the source in Edit1.
 */
#include "windows/Unit1.h"

#include "windows/Dialogs.h"
#include "platform/DosCommand.h"
#include "windows/HandlerGuard.h"
#include "windows/MemoLines.h"
#include "windows/SpinEdit.h"
#include "windows/WindowLook.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>

namespace {

const QString kCaption = QStringLiteral("Tamsel 1.3.4 - (c) 2026 the Tamsel developers");
// Memo1Change clears the memo once more than this many displayed lines are counted.
constexpr int kMemoLineCap = 60;

} // namespace

TForm1::TForm1(PlatformServices services, std::shared_ptr<const EncoderBackend> encoder, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), services_(std::move(services)), encoder_(std::move(encoder))
{
    ui->setupUi(this);
    setWindowTitle(kCaption);
    ApplyWindowLook(*this);
    // The size is set before centring, because the centring offset uses rect(), which must already
    // be the final size.
    resize(403, 345);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Equal bounds mean none, so the preview length in SpinEdit1 takes any number, while threads
    // stays within 1 to 8.
    ui->SpinEdit1->setBounds(0, 0);
    // Each value is set after its bounds, so setValueChecked checks it against those bounds.
    ui->SpinEdit1->setValueChecked(40);
    ui->threads->setBounds(1, 8);
    ui->threads->setValueChecked(1);
    // Break stays hidden until Button3Click starts a conversion; DosCommand1Terminated hides it
    // again.
    ui->Button4->hide();

    // Both runners are children of the window, so Qt deletes them with it.
    DosCommand1 = new DosCommand(this);
    DosCommand1->setObjectName(QStringLiteral("DosCommand1"));
    DosCommand2 = new DosCommand(this);
    DosCommand2->setObjectName(QStringLiteral("DosCommand2"));
    // Runs after the runners exist, since connectHandlers connects to their signals.
    connectHandlers();
}

TForm1::~TForm1() = default;

template <typename Handler>
void TForm1::guarded(Handler&& handler)
{
    RunGuarded(services_.dialogs, this, std::forward<Handler>(handler));
}

void TForm1::connectHandlers()
{
    // Takes a member-function pointer so each button's click runs its handler inside guarded.
    const auto onClick = [this](QPushButton* button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(ui->Button1, &TForm1::Button1Click);
    onClick(ui->Button3, &TForm1::Button3Click);
    onClick(ui->Button4, &TForm1::Button4Click);
    onClick(ui->Button5, &TForm1::Button5Click);
    onClick(ui->Button6, &TForm1::Button6Click);
    onClick(ui->Button7, &TForm1::Button7Click);
    // "activated" comes from the user only: a selection the program makes runs no handler.
    connect(ui->ComboBox1, &QComboBox::activated, this, [this] { guarded([this] { ComboBox1Change(); }); });
    connect(ui->ComboBox2, &QComboBox::activated, this, [this] { guarded([this] { ComboBox2Change(); }); });
    connect(ui->Memo1, &QPlainTextEdit::textChanged, this, [this] { guarded([this] { Memo1Change(); }); });
    // Mouse events reach a QPlainTextEdit through its viewport, so the double-click filter has to
    // sit on the viewport.
    ui->Memo1->viewport()->installEventFilter(this);

    // The runners' events; an error in a line handler is dropped and the run goes on.
    const auto onRunner = [this](DosCommand* runner, void (TForm1::*newLine)(const QString&, LineSplitter::Kind),
                                 void (TForm1::*terminated)(quint32)) {
        connect(runner, &DosCommand::NewLine, this, [this, newLine](const QString& line, LineSplitter::Kind kind) {
            try {
                (this->*newLine)(line, kind);
            } catch (const std::exception&) {
            }
        });
        // A start failure is shown first; the end handler still runs afterwards with the exit code
        // it received.
        connect(runner, &DosCommand::Terminated, this, [this, terminated](quint32 code, const QString& notStarted) {
            if (!notStarted.isEmpty())
                services_.dialogs.showError(this, notStarted);
            guarded([this, terminated, code] { (this->*terminated)(code); });
        });
    };
    onRunner(DosCommand1, &TForm1::DosCommand1NewLine, &TForm1::DosCommand1Terminated);
    onRunner(DosCommand2, &TForm1::DosCommand2NewLine, &TForm1::DosCommand2Terminated);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        guarded([this] { Memo1DblClick(); });
    // The double-click is not consumed: the base filter returns false, so the memo still handles
    // it as usual.
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // No encoder outlives the window, and an ended preview starts no player.
    DosCommand1->Stop();
    DosCommand2->Stop();
    QWidget::closeEvent(event);
}

void TForm1::Button5Click()
{
    close();
}

void TForm1::Button6Click()
{
    // The %1 is filled with the encoder backend's name.
    const QString text = QStringLiteral("Tamsel 1.3.4 uses the open-source programs %1, dvdauthor and mkisofs.\r\n"
                                        "This program supported many videos.\r\n"
                                        "It makes converting a video to a DVD easy.\r\n"
                                        "https://tamsel.org")
                             .arg(encoder_->name());
    services_.dialogs.showMessage(this, QStringLiteral("Description"), text, Dialogs::Icon::Information);
}

void TForm1::Memo1Change()
{
    QPlainTextEdit* memo = ui->Memo1;
    // The width the text wraps at: the widget width less both frame sides and both document
    // margins, e.g. 300 - 2*1 - 2*4 = 290.
    const int textWidth = memo->width() - 2 * memo->frameWidth() - 2 * int(memo->document()->documentMargin());
    // The count is made from the memo's font and wrap width, not from the number of text lines.
    if (DisplayedLineCount(memo->toPlainText(), memo->font(), textWidth) > kMemoLineCap)
        ClearMemo(*memo);
}

// The leading :: selects the free AddMemoLine; an unqualified call here would resolve to this
// member and call itself.
void TForm1::AddMemoLine(const QString& text)
{
    ::AddMemoLine(*ui->Memo1, text);
}

EncodeSettings TForm1::CurrentSettings() const
{
    // Combo boxes contribute their indexes except the two bitrates, which are taken as text.
    EncodeSettings settings;
    settings.tvStandard = ui->ComboBox2->currentIndex();
    settings.aspect = ui->ComboBox1->currentIndex();
    settings.scale = ui->Edit4->text();
    settings.quality = ui->highq->currentIndex();
    settings.videoBitrate = ui->vbitrate->currentText();
    settings.audioBitrate = ui->ComboBox3->currentText();
    settings.vrcMax9848 = ui->CheckBox2->isChecked();
    settings.threads = ui->threads->Value();
    settings.previewSeconds = ui->SpinEdit1->Value();
    settings.outputFile = ui->Edit2->text();
    settings.sourceFile = ui->Edit1->text();
    // A source typed since the last probe has a shape of its own, not yet known.
    const bool shapeKnown = shapeSource_ == settings.sourceFile;
    // For example, a path typed after the last probe makes shapeSource_ differ, so the aspect
    // becomes 0.0 and the rotation 0 rather than values from another file.
    settings.sourceDisplayAspect = shapeKnown ? DisplayAspect : 0.0;
    settings.sourceRotation = shapeKnown ? sourceRotation_ : 0;
    return settings;
}
