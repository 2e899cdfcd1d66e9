#pragma once

#include "conversion/EncodeSettings.h"
#include "conversion/EncoderCommand.h"
#include "conversion/PlayTime.h"
#include "platform/LineSplitter.h"
#include "windows/PlatformServices.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}
class DosCommand;
struct SourceShape;

// The main window: source, settings, conversion and preview.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(PlatformServices services, std::shared_ptr<const EncoderBackend> encoder, QWidget* parent = nullptr);
    ~TForm1() override;

    const EncoderBackend& encoder() const { return *encoder_; }

    // Shared by the conversion's parts; all start as 0 or empty.
    double SourceRatio = 0.0;
    double DisplayAspect = 0.0;
    QString FrameRateText;
    QString AspectText;
    QString ScaleText;

    // Handlers, by control and event.
    void Button1Click();      // source pick
    void Button3Click();      // start convert
    void Button4Click();      // break
    void Button5Click();      // close
    void Button6Click();      // about
    void Button7Click();      // preview
    void ComboBox1Change();   // aspect chosen: scale geometry
    void ComboBox2Change();   // TV standard chosen: scale geometry
    void Memo1Change();       // memo cap
    void Memo1DblClick();     // authoring dialog on demand
    void DosCommand1NewLine(const QString& line, LineSplitter::Kind kind);
    void DosCommand1Terminated(quint32 exitCode);
    void DosCommand2NewLine(const QString& line, LineSplitter::Kind kind);
    void DosCommand2Terminated(quint32 exitCode);

    void ProbeSource();
    // Under "Autoaspect", the shape of a source that was typed rather than picked, read
    // without touching the report or the other choices.
    void ProbeShapeForAutoaspect();

    // Adds a line (or several) at the end of Memo1, as one item.
    void AddMemoLine(const QString& text);
    // The window's settings as the encoder backends take them.
    EncodeSettings CurrentSettings() const;

    DosCommand& conversionRunner() { return *DosCommand1; }
    DosCommand& previewRunner() { return *DosCommand2; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a handler; an error it raises is shown in the error box.
    template <typename Handler>
    void guarded(Handler&& handler);
    void connectHandlers();

    // After a conversion that ended well: the authoring dialog, filled from it.
    void OpenAuthoringAfterConversion(const EncodeSettings& converted);
    // The shape fields, for the source in Edit1.
    void takeShape(const SourceShape& shape);

    std::unique_ptr<Ui::TForm1> ui;
    PlatformServices services_;
    std::shared_ptr<const EncoderBackend> encoder_;
    DosCommand* DosCommand1 = nullptr;
    DosCommand* DosCommand2 = nullptr;
    // The settings of the conversion that runs, and how its progress is read.
    EncodeSettings runningConversion_;
    std::unique_ptr<ProgressReader> conversionProgress_;
    // What the last probe read of its source's length, to judge a conversion's result by.
    ProbedPlayTime probedPlayTime_;
    // The preview's own output file, kept apart from the conversion's target.
    QString previewFile_;
    // The source that SourceRatio and DisplayAspect describe, and its turn for display.
    QString shapeSource_;
    int sourceRotation_ = 0;
};
