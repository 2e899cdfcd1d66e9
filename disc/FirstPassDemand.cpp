/*
 * Reads ffmpeg's first-pass log into one record per picture and predicts the average video bitrate
 * a second pass would give at a chosen rate factor. ReadFirstPassDemand feeds each nonblank line
 * to addLine and fails the whole read on the first line lacking any of the six fields. kbpsAt then
 * replays the second pass's choice of quantizer over the pictures in log order, which matters
 * because each B-picture's quantizer follows the last I- or P-picture before it.
 */
#include "disc/FirstPassDemand.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

// ffmpeg's quantizers in its Lagrange units (a quantizer times 118): the disc's lines allow
// quantizer 1 (-qmin 1 -lmin 118) up to MPEG-2's 31.
constexpr double kLambdaPerQuantizer = 118;
// In these units the bounds are 118 and 3658.
constexpr double kFinest = 1 * kLambdaPerQuantizer;
constexpr double kCoarsest = 31 * kLambdaPerQuantizer;
// ffmpeg's defaults, which the disc's lines keep: -i_qfactor -0.8, -b_qfactor 1.25, -b_qoffset 1.25.
constexpr double kIFactor = 0.8;
constexpr double kBFactor = 1.25;
// 147.5 in these units.
constexpr double kBOffset = 1.25 * kLambdaPerQuantizer;

// The number after "name:" in a pass log line; nothing when it is not there.
std::optional<double> field(QByteArrayView line, QByteArrayView name)
{
    // A name matches only at the line's start or after a space, so a longer field ending in the
    // same letters is skipped. The number runs to the next space or semicolon; a value that is not
    // a number, is infinite or negative gives nothing at once, with no further search.
    qsizetype at = 0;
    while ((at = line.indexOf(name, at)) >= 0) {
        if (at == 0 || line[at - 1] == ' ') {
            qsizetype end = at + name.size();
            while (end < line.size() && line[end] != ' ' && line[end] != ';')
                ++end;
            bool ok = false;
            const double value = line.sliced(at + name.size(), end - at - name.size()).toByteArray().toDouble(&ok);
            if (ok && std::isfinite(value) && value >= 0)
                return value;
            return std::nullopt;
        }
        at += name.size();
    }
    return std::nullopt;
}

} // namespace

bool FirstPassDemand::addLine(QByteArrayView line)
{
    const std::optional<double> type = field(line, "type:");
    const std::optional<double> quantizer = field(line, "q:");
    const std::optional<double> iTexture = field(line, "itex:");
    const std::optional<double> pTexture = field(line, "ptex:");
    const std::optional<double> motion = field(line, "mv:");
    const std::optional<double> misc = field(line, "misc:");
    if (!type || !quantizer || !iTexture || !pTexture || !motion || !misc)
        return false;
    // AV_PICTURE_TYPE_I, _P, _B.
    const char letter = *type == 1 ? 'I' : *type == 3 ? 'B' : 'P';
    // The example line in the header gives (37898 + 295062) × 236 = 78,578,560 for complexity and
    // 1892 + 3774 = 5666 fixed bits.
    pictures_.push_back({letter, float((*iTexture + *pTexture) * *quantizer), float(*motion + *misc)});
    return true;
}

double FirstPassDemand::kbpsAt(double rateFactor, double framesPerSecond, double qcompress) const
{
    // Returns 0 rather than divide by zero on an empty log or a zero rate.
    if (pictures_.empty() || framesPerSecond <= 0 || rateFactor <= 0)
        return 0;
    double bits = 0;
    // A B-picture before any reference gets 118 × 1.25 + 147.5 = 295.
    double lastReference = kFinest;
    for (const Picture& p : pictures_) {
        double quantizer;
        if (p.type == 'B') {
            // A P-picture at 236 gives the B-pictures after it 236 × 1.25 + 147.5 = 442.5.
            quantizer = lastReference * kBFactor + kBOffset;
        } else {
            // A larger rate factor gives a finer quantizer and so more bits.
            quantizer = std::pow(double(p.complexity), 1.0 - qcompress) / rateFactor;
            if (p.type == 'I')
                quantizer *= kIFactor;
        }
        // Clamped before it becomes the reference, so following B-pictures build on the clamped
        // value.
        quantizer = std::clamp(quantizer, kFinest, kCoarsest);
        if (p.type != 'B')
            lastReference = quantizer;
        // Complexity over quantizer gives back the texture bits: 78,578,560 / 236 = 332,960, plus
        // the 5666 fixed bits.
        bits += double(p.complexity) / quantizer + double(p.fixedBits);
    }
    // Pictures over frame rate is the play time: 2500 pictures at 25 fps make 100 s.
    return bits / (double(pictures_.size()) / framesPerSecond) / 1000.0;
}

std::optional<FirstPassDemand> ReadFirstPassDemand(const QString& logFile, QString* why)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return std::nullopt;
    }
    FirstPassDemand demand;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Blank lines are skipped; the first other line that is not a picture's ends the read,
        // quoting its first 80 bytes.
        if (!line.trimmed().isEmpty() && !demand.addLine(line)) {
            if (why)
                *why = QStringLiteral("a line that is not a picture's: %1").arg(QString::fromLatin1(line.left(80)).trimmed());
            return std::nullopt;
        }
    }
    // A log of blank lines alone fails here.
    if (demand.pictures() == 0) {
        if (why)
            *why = QStringLiteral("it holds no picture");
        return std::nullopt;
    }
    return demand;
}
