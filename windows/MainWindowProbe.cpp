#include "windows/MainWindow.h"

#include "windows/ChoiceIndexes.h"
#include "conversion/ProbeArithmetic.h"
#include "conversion/SourceShape.h"
#include "mediainfo/MediaInfoDll.h"
#include "windows/MemoLines.h"
#include "platform/StrictNumbers.h"
#include "ui_MainWindow.h"

namespace {

void selectText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
}

// MediaInfo's answers that make up the picture's shape on screen.
struct ShapeAnswers {
    QString width;
    QString height;
    QString pixelAspect;
    QString aspect;
    QString rotation;
};

ShapeAnswers shapeAnswers(MediaInfoDll::Handle& info)
{
    using MediaInfoDll::Stream_Video;
    return {info.Get(Stream_Video, QStringLiteral("Width")), info.Get(Stream_Video, QStringLiteral("Height")),
            info.Get(Stream_Video, QStringLiteral("PixelAspectRatio")),
            info.Get(Stream_Video, QStringLiteral("AspectRatio/String")),
            info.Get(Stream_Video, QStringLiteral("Rotation"))};
}

SourceShape shapeFrom(const ShapeAnswers& answers)
{
    return ShapeOnScreen(StrToInt(answers.width), StrToInt(answers.height), answers.pixelAspect, answers.aspect,
                         answers.rotation);
}

} // namespace

void MainWindow::probeSource()
{
    using namespace MediaInfoDll;

    LoadMediaInfoLibrary();
    // Fails with the library's name when it could not be bound; closes the file however the
    // probe ends.
    Handle info;
    info.Open(ui->sourceEdit->text());
    probedPlayTime_ = {ui->sourceEdit->text(), PlayTimeMilliseconds(info.Get(Stream_General, QStringLiteral("PlayTime")))};

    info.Option(QStringLiteral("Complete"), QString());
    SetMemoText(*ui->memo, info.Inform());
    info.Option(QStringLiteral("Complete"), QStringLiteral("1"));
    addMemoLine(info.Inform());
    info.Option(QStringLiteral("Inform"), QStringLiteral("General;Width=%Width%"));
    info.Inform();
    // The custom report is library-wide: left in force, every later probe would show it in
    // place of the full report.
    info.Option(QStringLiteral("Inform"), QString());

    const ShapeAnswers answers = shapeAnswers(info);
    frameRateText = info.Get(Stream_Video, QStringLiteral("FrameRate"));
    takeShape(shapeFrom(answers));

    if (!answers.aspect.isEmpty())
        aspectText = answers.aspect;
    ui->aspectCombo->setCurrentIndex(AspectIndexFor(displayAspect));
    aspectText = AspectTextFor(aspectText);

    const QString secondsText = PlayTimeSecondsText(info.Get(Stream_General, QStringLiteral("PlayTime")));
    const QString playTimeLine = PlayTimeLine(secondsText);
    const int recommended = RecommendedBitrate(secondsText.isEmpty() ? 0 : StrToInt(secondsText));
    addMemoLine(QStringLiteral("Recommend Bitrate: ") + QString::number(recommended));
    ui->videoBitrateCombo->setCurrentIndex(BitratePresetIndex(recommended));

    QString audioCodec = info.Get(Stream_Audio, QStringLiteral("Codec/String"));
    // Current MediaInfo leaves the codec text empty and names the codec in "Format".
    if (audioCodec.isEmpty())
        audioCodec = info.Get(Stream_Audio, QStringLiteral("Format"));
    QString audioBitrate = info.Get(Stream_Audio, QStringLiteral("BitRate/String"));
    if (audioBitrate.isEmpty())
        audioBitrate = info.Get(Stream_Audio, QStringLiteral("BitRate"));

    if (!audioBitrate.isEmpty())
        addMemoLine(QStringLiteral("Audio Bitrate: ") + audioBitrate);
    addMemoLine(playTimeLine);
    if (!audioCodec.isEmpty())
        addMemoLine(QStringLiteral("Audio Codec: ") + audioCodec);

    selectText(ui->audioBitrateCombo, AudioBitrateChoice(audioBitrate));

    info.Close();
    addMemoLine(SummaryLine(answers.width, answers.height, frameRateText, aspectText));
}

void MainWindow::probeShapeForAutoaspect()
{
    if (ChoiceAt<AspectChoice>(ui->aspectCombo->currentIndex()) != AspectChoice::Auto || ui->sourceEdit->text() == shapeSource_)
        return;
    // Quiet: a source MediaInfo cannot read stays unknown, and the encoder says what is wrong with it.
    try {
        MediaInfoDll::LoadMediaInfoLibrary();
        MediaInfoDll::Handle info;
        info.Open(ui->sourceEdit->text());
        takeShape(shapeFrom(shapeAnswers(info)));
    } catch (const std::exception&) {
    }
}

void MainWindow::takeShape(const SourceShape& shape)
{
    sourceRatio = shape.ratio;
    displayAspect = shape.displayAspect;
    sourceRotation_ = shape.rotation;
    shapeSource_ = ui->sourceEdit->text();
}
