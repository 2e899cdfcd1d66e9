#pragma once

#include "conversion/EncoderBackend.h"
#include "conversion/EncodeSettings.h"
#include "conversion/PlayTime.h"
#include "conversion/SizeForecast.h"
#include "platform/LineSplitter.h"
#include "windows/PlatformServices.h"

#include <QWidget>
#include <memory>

namespace Ui {
class MainWindow;
}
class DiscWindow;
class LineRunner;
class SizeSamplingStep;
struct SourceProbe;
struct SourceShape;

// The main window: source, settings, conversion and preview.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(PlatformServices services, std::shared_ptr<const EncoderBackend> encoder, QWidget* parent = nullptr);
    ~MainWindow() override;

    const EncoderBackend& encoder() const { return *encoder_; }

    // Shared by the conversion's parts; all start as 0 or empty.
    double sourceRatio = 0.0;
    double displayAspect = 0.0;
    QString frameRateText;
    QString aspectText;
    QString scaleText;

    // Handlers, by control and event (docs/controls.md maps them to the controls).
    void pickSource();
    void startConversion();
    void breakConversion();
    void closeWindow();
    void showAbout();
    void startPreview();
    void onAspectChosen();     // scale geometry for the chosen aspect
    void onTvStandardChosen(); // scale geometry for the chosen TV standard
    void capMemo();            // after every change of the memo's text
    void openAuthoringOnDemand();
    // The disc window of several titles, built when it is first asked for.
    void openDiscWindow();
    void onConversionLine(const QString& line, LineSplitter::Kind kind);
    void onConversionEnded(quint32 exitCode);
    void onPreviewLine(const QString& line, LineSplitter::Kind kind);
    void onPreviewEnded(quint32 exitCode);

    void probeSource();
    // Under "Autoaspect", the shape of a source that was typed rather than picked, read
    // without touching the report or the other choices.
    void probeShapeForAutoaspect();

    // Adds a line (or several) at the end of the memo, as one item.
    void addMemoLine(const QString& text);
    // The window's settings as the encoder backends take them.
    EncodeSettings currentSettings() const;

    LineRunner& conversionRunner() { return *conversionRunner_; }
    LineRunner& previewRunner() { return *previewRunner_; }
    // The samples that weigh a probed source for its size forecast; nothing while none run.
    SizeSamplingStep* sizeSampling() const { return sizeSampling_; }
    // Nothing until "Disc..." is clicked.
    DiscWindow* discWindow() const { return discWindow_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a handler; an error it raises is shown in the error box.
    template <typename Handler>
    void guarded(Handler&& handler);
    void connectHandlers();

    // Adds the predicted size of what the settings make; asks before encoding what will not
    // fit a single-layer DVD. False when the user says No.
    bool confirmDiscSize(const EncodeSettings& settings, int videoBitrate);
    // After a conversion that ended well: the authoring dialog, filled from it.
    void openAuthoringAfterConversion(const EncodeSettings& converted);
    // The probe's findings in the memo, the fields and the lists.
    void showProbe(const SourceProbe& probe);
    // The shape fields, for the source in the source box.
    void takeShape(const SourceShape& shape);
    // With ffmpeg, the probe's forecast comes from samples of the source, weighed in the
    // background at the recommended bitrate and the settings in force once the pick is done.
    void startSizeSampling(std::optional<qint64> playTimeMilliseconds, int videoKbps);
    void onSizeSampled(const SizeForecast& forecast, const QString& note);
    void stopSizeSampling();
    // The sampled forecast when it was made for exactly this conversion.
    std::optional<SizeForecast> sampledForecastFor(const EncodeSettings& settings) const;

    std::unique_ptr<Ui::MainWindow> ui;
    PlatformServices services_;
    std::shared_ptr<const EncoderBackend> encoder_;
    LineRunner* conversionRunner_ = nullptr;
    LineRunner* previewRunner_ = nullptr;
    // The settings of the conversion that runs, and how its progress is read.
    EncodeSettings runningConversion_;
    std::unique_ptr<ProgressReader> conversionProgress_;
    // What the last probe read of its source's length, to judge a conversion's result by.
    ProbedPlayTime probedPlayTime_;
    // The preview's own output file, kept apart from the conversion's target.
    QString previewFile_;
    // The source that sourceRatio and displayAspect describe, and its turn for display.
    QString shapeSource_;
    int sourceRotation_ = 0;
    // A window of its own, not the main window's child: it stays open and running when the
    // main window closes, and lives as long as the main window's object.
    std::unique_ptr<DiscWindow> discWindow_;
    SizeSamplingStep* sizeSampling_ = nullptr;
    // Counts the stops, so that samples asked for before a stop never begin after it.
    quint64 sizeSamplingStops_ = 0;
    // The last sampled forecast and the conversion's arguments (target left out) it was made for.
    std::optional<SizeForecast> sampledForecast_;
    QStringList sampledConversion_;
};
