/*
 * Tests the disc project's pure helpers: reading and writing capacities as text, taking title
 * facts from a probe, choosing a title's audio bitrate, and naming titles after their files.
 */
#include "disc/DiscProject.h"

#include "QtPrinting.h"
#include "conversion/SourceProbe.h"

#include <gtest/gtest.h>

namespace {

TEST(DiscProjectTest, CapacitiesByNameOrBytes)
{
    // Named capacities ignore case and surrounding spaces. Only positive whole byte counts are
    // accepted, so zero, negatives, exponents, unknown names, empty text and a count too large for
    // qint64 all give nullopt.
    const struct {
        const char* text;
        std::optional<qint64> bytes;
    } cases[] = {
        {"dvd5", kSingleLayerDvdBytes}, {"DVD9", kDualLayerDvdBytes}, {" mini ", kMiniDvdBytes},
        {"52428800", 52'428'800},       {"0", std::nullopt},          {"-5", std::nullopt},
        {"4.7e9", std::nullopt},        {"dvd", std::nullopt},        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapacityFromText(QString::fromLatin1(c.text)), c.bytes) << c.text;
    // Whatever CapacityText prints, for a named size or a plain byte count, must parse back to the
    // same bytes.
    for (const qint64 bytes : {kSingleLayerDvdBytes, kDualLayerDvdBytes, kMiniDvdBytes, qint64(52'428'800)})
        EXPECT_EQ(CapacityFromText(CapacityText(bytes)), bytes);
}

TEST(DiscProjectTest, FactsOfAProbe)
{
    SourceProbe probe;
    probe.playTimeMilliseconds = 61'500;
    probe.shape = {9.0 / 16.0, 9.0 / 16.0, 90};
    probe.aspect = DvdAspect::Standard4x3;
    probe.audioCodec = QStringLiteral("AAC");
    // Six channels make TitleAudioKbps choose kSurroundAudioKbps instead of the settings'
    // audioKbps.
    probe.audioChannels = QStringLiteral("6");
    const TitleFacts facts = FactsOf(probe);
    EXPECT_EQ(facts.playTimeMs, 61'500);
    EXPECT_TRUE(facts.upright());
    EXPECT_EQ(facts.rotation, 90);
    EXPECT_EQ(facts.audioChannels, 6);
    DiscSettings settings;
    EXPECT_EQ(TitleAudioKbps(facts, settings), kSurroundAudioKbps);

    // A channel text of "2 / 1" reads as 2 channels, which takes the settings' stereo bitrate;
    // with no audio text at all, the count is 0.
    probe.audioChannels = QStringLiteral("2 / 1");
    EXPECT_EQ(FactsOf(probe).audioChannels, 2);
    EXPECT_EQ(TitleAudioKbps(FactsOf(probe), settings), settings.audioKbps);
    probe.audioCodec.clear();
    probe.audioChannels.clear();
    EXPECT_EQ(FactsOf(probe).audioChannels, 0);
}

TEST(DiscProjectTest, TitleNamesComeFromTheFileName)
{
    // Only the last extension is removed, so "Beach day.2026.mp4" keeps ".2026", and a name with
    // no extension stays whole.
    EXPECT_EQ(DefaultTitleName(QStringLiteral("/videos/Beach day.2026.mp4")), QStringLiteral("Beach day.2026"));
    EXPECT_EQ(DefaultTitleName(QStringLiteral("/videos/clip")), QStringLiteral("clip"));
}

} // namespace
