#include "disc/DiscPlan.h"

#include "conversion/FfmpegQualityOptions.h"
#include "conversion/PlayTime.h"
#include "platform/StrictNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kSector = 2048;

// What the image of several titles weighs beyond the single-title model's parts, measured as
// that model's constants were (dvdauthor and mkisofs on real titles): every title set further
// adds its IFO and BUP pair and the file system's entries for its files, every title its
// program chain and cell tables in its set's IFO, and every title a line in the video manager's
// title table.
// Measured on images of 1 to 6 titles of 2 s in 1 to 6 title sets (image less the MPEGs):
// 472 sectors for one title, the same for 2, 3 and 6 titles in one set (their tables share the
// set's sectors), 15 more for every further set (its IFO and BUP of 6 sectors each, and 3 of
// the file system). A further title adds its own time map and VOBU map (what the single-title
// model counts beyond an empty title's tables), and a sector in each of IFO and BUP for
// their rounding.
constexpr qint64 kFileSystemSectorsPerTitleSet = 15;
constexpr qint64 kTitleTableSectorsPerTitle = 1;

qint64 sectors(qint64 bytes)
{
    return (bytes + kSector - 1) / kSector;
}

int largestAudioKbps(const DiscProject& project)
{
    int largest = 0;
    for (const int kbps : TitlesAudioKbps(project.titles, project.settings))
        largest = std::max(largest, kbps);
    return largest;
}

QString sizeInMegabytes(qint64 bytes)
{
    return QString::number(RoundHalfEven(static_cast<long double>(bytes) / 1'000'000.0L));
}

// Which of the named discs holds the titles at the least bitrate a disc is planned with.
QString neededCapacity(const DiscProject& project)
{
    const qint64 needed = PredictedDiscBytes(project.titles, project.settings, kLeastDiscBitrateKbps) * 101 / 100;
    for (const qint64 capacity : {kMiniDvdBytes, kSingleLayerDvdBytes, kDualLayerDvdBytes}) {
        if (capacity > project.settings.capacityBytes && needed <= capacity)
            return QStringLiteral("at %1 kbit/s they need %2 MB: a %3 disc (%4)")
                .arg(kLeastDiscBitrateKbps)
                .arg(sizeInMegabytes(needed),
                     capacity == kDualLayerDvdBytes ? QStringLiteral("dual-layer")
                     : capacity == kSingleLayerDvdBytes ? QStringLiteral("single-layer")
                                                        : QStringLiteral("mini"),
                     CapacityText(capacity));
    }
    return QStringLiteral("at %1 kbit/s they need %2 MB: more than one disc holds, so split them")
        .arg(kLeastDiscBitrateKbps)
        .arg(sizeInMegabytes(needed));
}

} // namespace

double DiscPlan::sharePercent() const
{
    return capacityBytes > 0 ? 100.0 * double(predictedBytes) / double(capacityBytes) : 0.0;
}

QString DiscPlan::summaryLine() const
{
    return QStringLiteral("Predicted size: %1 MB (%2% of the disc), video bitrate %3 kbit/s")
        .arg(sizeInMegabytes(predictedBytes))
        .arg(RoundHalfEven(static_cast<long double>(sharePercent())))
        .arg(videoKbps);
}

QList<TitleSetPlan> GroupTitleSets(const QList<DiscTitle>& titles)
{
    // Neighbours that agree share a set; a title that differs from the one before it opens the
    // next. Sets of neighbours keep the disc's title numbers in the list's order, which is what
    // a remote's number keys and the players' title lists show.
    // Their sound and subtitle streams must agree too (TitleSetTracks): a title that lacks a
    // track of its set gets a silent one in its place.
    QList<TitleSetPlan> sets;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const TitleFacts& facts = titles[i].facts;
        const ResolvedTracks tracks = TitleTracksOf(titles[i]);
        std::optional<TitleSetTracks> joined;
        if (!sets.isEmpty() && sets.last().aspect == facts.aspect)
            joined = JoinTitleSet(sets.last().tracks, tracks);
        if (!joined) {
            const TitleSetTracks alone = TracksOfTitleAlone(tracks);
            sets.append(TitleSetPlan{facts.aspect, alone.audio.constFirst().channels, {}, alone});
        } else {
            sets.last().tracks = *joined;
        }
        sets.last().titles << int(i);
    }
    return sets;
}

int DiscGopPictures(const DiscSettings& settings)
{
    return EncodedGopPictures(settings.quality, settings.usesTwoPasses() ? EncodePass::Second : EncodePass::Only,
                              FrameOf(settings.tvStandard).gopLength);
}

qint64 PredictedDiscBytes(const QList<DiscTitle>& titles, const DiscSettings& settings, int videoKbps,
                          QList<qint64>* titleBytes)
{
    if (titleBytes)
        titleBytes->clear();
    qint64 total = 0;
    qint64 navigationAndFiles = 0;
    bool first = true;
    const QList<TitleSetPlan> sets = GroupTitleSets(titles);
    for (const TitleSetPlan& set : sets) {
        for (const int index : set.titles) {
            const TitleFacts& facts = titles[index].facts;
            const ImageSize alone =
                PredictedImageSize({double(facts.playTimeMs) / 1000.0, videoKbps, TitleSetAudioKbps(set.tracks, settings),
                                    settings.tvStandard, DiscGopPictures(settings)});
            const qint64 own = alone.titleBytes + alone.encoderStartBytes;
            if (titleBytes)
                titleBytes->append(own);
            total += own;
            // The single-title model counts one video manager, one title set and one file system;
            // the first title brings them, every further one its own tables.
            if (first) {
                navigationAndFiles += alone.navigationBytes + alone.fileSystemBytes;
                first = false;
            } else {
                // The video manager and the set's fixed tables are counted once, with the first.
                const qint64 emptyTitleNavigation =
                    PredictedImageSize({0.0, videoKbps, 0, settings.tvStandard}).navigationBytes;
                navigationAndFiles +=
                    alone.navigationBytes - emptyTitleNavigation + kTitleTableSectorsPerTitle * kSector * 2;
            }
        }
    }
    const qint64 furtherSets = std::max<qint64>(0, sets.size() - 1);
    navigationAndFiles += furtherSets * kFileSystemSectorsPerTitleSet * kSector;
    return total + sectors(navigationAndFiles) * kSector + PredictedDiscMenuBytes(titles, settings);
}

qint64 PredictedDiscMenuBytes(const QList<DiscTitle>& titles, const DiscSettings& settings)
{
    const int count = int(titles.size());
    if (!WantsMenu(settings.menu, count))
        return 0;
    // The menu's silent sound has the first title's format.
    return PredictedMenuBytes(count, int(GroupTitleSets(titles).size()),
                              TitleAudioKbps(titles.constFirst().facts, settings));
}

DiscPlan PlanDisc(const DiscProject& project)
{
    DiscPlan plan;
    const DiscSettings& s = project.settings;
    plan.capacityBytes = s.capacityBytes;
    if (project.titles.isEmpty()) {
        plan.refusal = QStringLiteral("The disc has no titles: add the videos first.");
        return plan;
    }
    if (project.titles.size() > kMostTitles) {
        plan.refusal = QStringLiteral("A DVD holds at most %1 titles; this disc has %2.")
                           .arg(kMostTitles)
                           .arg(project.titles.size());
        return plan;
    }
    const int mostVideoKbps = kDvdMaxBitrateKbps - largestAudioKbps(project);
    if (s.fillsDisc()) {
        for (const DiscTitle& title : project.titles) {
            if (title.facts.playTimeMs <= 0) {
                plan.refusal = QStringLiteral("The play time of \"%1\" is unknown, so no bitrate can be found that "
                                              "fills the disc: give a fixed video bitrate.")
                                   .arg(title.name);
                return plan;
            }
        }
        const auto fits = [&](int videoKbps) {
            return PredictedDiscBytes(project.titles, s, videoKbps) * 101 <= s.capacityBytes * 100;
        };
        if (mostVideoKbps < kLeastDiscBitrateKbps || !fits(kLeastDiscBitrateKbps)) {
            qint64 milliseconds = 0;
            for (const DiscTitle& title : project.titles)
                milliseconds += title.facts.playTimeMs;
            plan.refusal = QStringLiteral("The titles play %1 in all: no video bitrate fits them on this disc (%2); %3.")
                               .arg(ClockText(milliseconds), CapacityText(s.capacityBytes), neededCapacity(project));
            return plan;
        }
        plan.videoKbps = LargestFittingBitrate(kLeastDiscBitrateKbps, mostVideoKbps, fits);
    } else {
        plan.videoKbps = std::min(*s.fixedVideoKbps, mostVideoKbps);
    }

    plan.audioKbps = TitlesAudioKbps(project.titles, s);
    plan.titleSets = GroupTitleSets(project.titles);
    plan.notes = TrackNotes(project.titles, plan.titleSets);
    plan.predictedBytes = PredictedDiscBytes(project.titles, s, plan.videoKbps, &plan.titleBytes);
    plan.menuBytes = PredictedDiscMenuBytes(project.titles, s);
    if (WantsMenu(s.menu, int(project.titles.size())))
        plan.menuPages = MenuPageCount(int(project.titles.size()));
    if (plan.videoKbps < kLowDiscBitrateKbps)
        plan.warnings << QStringLiteral("The video bitrate is %1 kbit/s: below %2 the picture will suffer (blocks "
                                        "in motion). A larger disc or fewer titles keeps it sharp.")
                             .arg(plan.videoKbps)
                             .arg(kLowDiscBitrateKbps);
    if (!plan.fits())
        plan.warnings << QStringLiteral("The titles do not fit the disc at %1 kbit/s: %2 MB of %3 MB.")
                             .arg(plan.videoKbps)
                             .arg(sizeInMegabytes(plan.predictedBytes), sizeInMegabytes(plan.capacityBytes));
    return plan;
}
