#pragma once

#include "conversion/EncodeSettings.h"
#include "conversion/EncoderBackend.h"
#include "conversion/SizeForecast.h"
#include "conversion/SizeSampling.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class LineRunner;
class QTemporaryDir;

// Weighs a source before it is converted: a few short encodes spread over it, one after the
// other, with the conversion's own command (SampleCommand), in a folder of the step's own that it removes. Only
// an ffmpeg conversion is sampled; any other encoder, a source without a play time and a sample
// that fails give the forecast from the bitrate alone, with a note saying why.
struct SizeSamplingRequest {
    // The conversion as it would run; its target is never written.
    EncodeSettings settings;
    std::shared_ptr<const EncoderBackend> encoder;
    std::optional<qint64> playTimeMilliseconds;
    int count = kSampleCount;
    int gopsPerSample = kSampleGops;
};

class SizeSamplingStep : public QObject {
    Q_OBJECT
public:
    explicit SizeSamplingStep(SizeSamplingRequest request, QObject* parent = nullptr);
    ~SizeSamplingStep() override;

    // Everything after is reported by signals, ending with finished(); the reports come from
    // the event loop, never from inside start() or stop().
    void start();
    // Ends the running sample and removes the step's folder; reports nothing more.
    void stop();
    bool isRunning() const { return running_; }

    const SizeSamplingRequest& request() const { return request_; }

    // The bitrates the forecast is made for: the settings' video bitrate (0 when it is no whole
    // number) and audio bitrate (likewise).
    static int videoKbpsOf(const EncodeSettings& settings);
    static int audioKbpsOf(const EncodeSettings& settings);

signals:
    void progress(int percent);
    // note: empty when the forecast stands on the samples; otherwise why it stands on the bitrate
    // alone ("Predicted from the bitrate alone: ...").
    void finished(const SizeForecast& forecast, const QString& note);

private:
    void nextSample();
    void onSampleEnded(quint32 exitCode, const QString& notStarted);
    void fallBack(const QString& why);
    // From the event loop, unless the step is stopped first.
    void fallBackLater(const QString& why);
    void end(const SizeForecast& forecast, const QString& note);

    SizeSamplingRequest request_;
    QList<SampleSpan> spans_;
    QList<SampleWeight> weights_;
    std::unique_ptr<QTemporaryDir> folder_;
    LineRunner* runner_ = nullptr;
    QString lastLine_;
    bool running_ = false;
};

// What the step's note says before its reason.
inline const QString kBitrateAloneNote = QStringLiteral("Predicted from the bitrate alone: ");
