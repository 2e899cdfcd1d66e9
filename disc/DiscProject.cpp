/*
 * Turns a source probe into the facts a title is planned with, gives titles their default name and
 * AC-3 rate, and converts disc capacities between bytes and the names dvd5, dvd9 and mini. One
 * table serves both directions of that conversion.
 */
#include "disc/DiscProject.h"

#include "conversion/SourceProbe.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct NamedCapacity {
    const char* name;
    qint64 bytes;
};

constexpr NamedCapacity kNamedCapacities[] = {
    {"dvd5", kSingleLayerDvdBytes},
    {"dvd9", kDualLayerDvdBytes},
    {"mini", kMiniDvdBytes},
};

// MediaInfo writes "2", "6", or for a stream it reads two ways "2 / 1"; the first count is the
// stream's own.
int leadingCount(const QString& text)
{
    // Without leading digits the count is 0; "2 / 1" gives 2.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

TitleFacts FactsOf(const SourceProbe& probe)
{
    TitleFacts facts;
    facts.playTimeMs = probe.playTimeMilliseconds.value_or(0);
    facts.ratio = probe.shape.ratio;
    facts.displayAspect = probe.shape.displayAspect;
    facts.rotation = probe.shape.rotation;
    facts.aspect = probe.aspect;
    if (!probe.audioCodec.isEmpty() || !probe.audioChannels.isEmpty())
        facts.audioChannels = std::max(1, leadingCount(probe.audioChannels));
    facts.tracks = TracksOfSource(probe.source);
    return facts;
}

QString DefaultTitleName(const QString& source)
{
    return QFileInfo(source).completeBaseName();
}

int TitleAudioKbps(const TitleFacts& facts, const DiscSettings& settings)
{
    return facts.audioChannels > 2 ? kSurroundAudioKbps : settings.audioKbps;
}

std::optional<qint64> CapacityFromText(const QString& text)
{
    // The text is trimmed and lower-cased, so " DVD9 " matches dvd9.
    const QString word = text.trimmed().toLower();
    for (const NamedCapacity& capacity : kNamedCapacities) {
        if (word == QLatin1String(capacity.name))
            return capacity.bytes;
    }
    // At most 18 digits keeps toLongLong within qint64; a sign or separators fail here, and "0" is
    // refused below.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    if (!digits.match(word).hasMatch())
        return std::nullopt;
    const qint64 bytes = word.toLongLong();
    if (bytes <= 0)
        return std::nullopt;
    return bytes;
}

QString CapacityText(qint64 capacityBytes)
{
    for (const NamedCapacity& capacity : kNamedCapacities) {
        if (capacity.bytes == capacityBytes)
            return QLatin1String(capacity.name);
    }
    return QString::number(capacityBytes);
}
