/*
 * Builds the main conversion window. It sets up the form and its control names, sizes and centres
 * the window, and sets the spin boxes' ranges. It creates two LineRunners and wires every button,
 * combo, memo and runner signal to a member handler. guarded sends each handler through
 * RunGuarded, so an exception ends in an error box instead of reaching Qt's event loop. The memo
 * is cleared once its wrapped text passes kMemoLineCap lines, and currentSettings gathers the form
 * into EncodeSettings.
 */
#include "windows/MainWindow.h"

#include "platform/LineRunner.h"
#include "windows/ChoiceIndexes.h"
#include "windows/ControlNames.h"
#include "windows/DiscWindow.h"
#include "windows/Dialogs.h"
#include "windows/HandlerGuard.h"
#include "windows/MemoLines.h"
#include "windows/SpinEdit.h"
#include "windows/WindowLook.h"
#include "ui_MainWindow.h"

#include "BuildInfo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>

namespace {

const QString kCaption = QStringLiteral("Tamsel " TAMSEL_VERSION " - (c) 2026 the Tamsel developers");
constexpr int kMemoLineCap = 60;

} // namespace

MainWindow::MainWindow(PlatformServices services, std::shared_ptr<const EncoderBackend> encoder, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()), services_(std::move(services)), encoder_(std::move(encoder))
{
    ui->setupUi(this);
    NameMainWindowControls(*this);
    setWindowTitle(kCaption);
    ApplyWindowLook(*this);
    // The resize comes before the move because the centring uses rect(); with no primary screen
    // the window stays where it opened.
    resize(403, 345);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ui->previewSecondsSpin->setBounds(0, 0);
    ui->previewSecondsSpin->setValueChecked(40);
    ui->threadsSpin->setBounds(1, 8);
    ui->threadsSpin->setValueChecked(1);
    ui->breakButton->hide();

    // Both runners have the window as parent; the handlers wired below make one the conversion
    // runner and the other the preview runner.
    conversionRunner_ = new LineRunner(this);
    conversionRunner_->setObjectName(QStringLiteral("DosCommand1"));
    previewRunner_ = new LineRunner(this);
    previewRunner_->setObjectName(QStringLiteral("DosCommand2"));
    connectHandlers();
}

MainWindow::~MainWindow() = default;

template <typename Handler>
void MainWindow::guarded(Handler&& handler)
{
    RunGuarded(services_.dialogs, this, std::forward<Handler>(handler));
}

void MainWindow::connectHandlers()
{
    const auto onClick = [this](QPushButton* button, void (MainWindow::*handler)()) {
        // Each button calls its member handler through guarded, so one lambda shape serves every
        // button.
        connect(button, &QPushButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(ui->sourcePickButton, &MainWindow::pickSource);
    onClick(ui->startConversionButton, &MainWindow::startConversion);
    onClick(ui->breakButton, &MainWindow::breakConversion);
    onClick(ui->closeButton, &MainWindow::closeWindow);
    onClick(ui->aboutButton, &MainWindow::showAbout);
    onClick(ui->previewButton, &MainWindow::startPreview);
    onClick(ui->discButton, &MainWindow::openDiscWindow);
    // The "..." beside the target (targetPickButton) has no handler, as it never had: the target
    // is proposed from the source's name and edited in place.
    // "activated" comes from the user only: a selection the program makes runs no handler.
    connect(ui->aspectCombo, &QComboBox::activated, this, [this] { guarded([this] { onAspectChosen(); }); });
    connect(ui->tvStandardCombo, &QComboBox::activated, this, [this] { guarded([this] { onTvStandardChosen(); }); });
    // textChanged also fires on changes the program makes, so the memo is checked after every
    // added line.
    connect(ui->memo, &QPlainTextEdit::textChanged, this, [this] { guarded([this] { capMemo(); }); });
    // The filter on the viewport lets a double click in the memo open authoring.
    ui->memo->viewport()->installEventFilter(this);

    // The runners' events; an error in a line handler is dropped and the run goes on.
    const auto onRunner = [this](LineRunner* runner, void (MainWindow::*newLine)(const QString&, LineSplitter::Kind),
                                 void (MainWindow::*terminated)(quint32)) {
        connect(runner, &LineRunner::lineRead, this, [this, newLine](const QString& line, LineSplitter::Kind kind) {
            // Line errors are dropped rather than shown, so a bad line neither stops the run nor
            // opens a box for each line.
            try {
                (this->*newLine)(line, kind);
            } catch (const std::exception&) {
            }
        });
        connect(runner, &LineRunner::ended, this, [this, terminated](quint32 code, const QString& notStarted) {
            // A non-empty notStarted means the program never started; it is shown, and the end
            // handler still runs with the code.
            if (!notStarted.isEmpty())
                services_.dialogs.showError(this, notStarted);
            guarded([this, terminated, code] { (this->*terminated)(code); });
        });
    };
    onRunner(conversionRunner_, &MainWindow::onConversionLine, &MainWindow::onConversionEnded);
    onRunner(previewRunner_, &MainWindow::onPreviewLine, &MainWindow::onPreviewEnded);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->memo->viewport() && event->type() == QEvent::MouseButtonDblClick)
        guarded([this] { openAuthoringOnDemand(); });
    // The filter only watches: returning the base result lets the double click reach the memo as
    // well.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // No encoder outlives the window, and an ended preview starts no player.
    conversionRunner_->stop();
    previewRunner_->stop();
    stopSizeSampling();
    QWidget::closeEvent(event);
}

void MainWindow::closeWindow()
{
    close();
}

void MainWindow::showAbout()
{
    // The encoder's name fills %1, so the text follows whichever backend was passed in.
    const QString text = QStringLiteral("Tamsel " TAMSEL_VERSION " uses the open-source programs %1, dvdauthor and mkisofs.\r\n"
                                        "This program supported many videos.\r\n"
                                        "It makes converting a video to a DVD easy.\r\n"
                                        "https://tamsel.org")
                             .arg(encoder_->name());
    services_.dialogs.showMessage(this, QStringLiteral("Description"), text, Dialogs::Icon::Information);
}

void MainWindow::capMemo()
{
    QPlainTextEdit* memo = ui->memo;
    // The width the text wraps in is the widget minus both frames and both document margins; for
    // example, 300 - 2*1 - 2*4 = 290.
    const int textWidth = memo->width() - 2 * memo->frameWidth() - 2 * int(memo->document()->documentMargin());
    if (DisplayedLineCount(memo->toPlainText(), memo->font(), textWidth) > kMemoLineCap)
        ClearMemo(*memo);
}

void MainWindow::addMemoLine(const QString& text)
{
    ::AddMemoLine(*ui->memo, text);
}

EncodeSettings MainWindow::currentSettings() const
{
    EncodeSettings settings;
    settings.tvStandard = ChoiceAt<TvStandard>(ui->tvStandardCombo->currentIndex());
    settings.aspect = ChoiceAt<AspectChoice>(ui->aspectCombo->currentIndex());
    settings.scale = ui->scaleEdit->text();
    settings.quality = ChoiceAt<Quality>(ui->qualityCombo->currentIndex());
    settings.videoBitrate = ui->videoBitrateCombo->currentText();
    settings.audioBitrate = ui->audioBitrateCombo->currentText();
    settings.vrcMax9848 = ui->vrcMaxCheck->isChecked();
    settings.threads = ui->threadsSpin->Value();
    settings.previewSeconds = ui->previewSecondsSpin->Value();
    settings.outputFile = ui->targetEdit->text();
    settings.sourceFile = ui->sourceEdit->text();
    // A source typed since the last probe has a shape of its own, not yet known.
    const bool shapeKnown = shapeSource_ == settings.sourceFile;
    settings.sourceDisplayAspect = shapeKnown ? displayAspect : 0.0;
    settings.sourceRotation = shapeKnown ? sourceRotation_ : 0;
    return settings;
}
