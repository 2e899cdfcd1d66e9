#include "disc/DiscMenuSettings.h"

#include "disc/DiscProject.h"

namespace {

constexpr qint64 kSector = 2048;
// ffmpeg's "dvd" muxer wraps a second of menu video in about 4 % of pack headers and padding;
// counted as 6 %.
constexpr qint64 kMuxPercent = 106;
// A page's button layers, run-length coded by spumux: a few kB each, two streams on a 16:9 page.
constexpr qint64 kSubpictureBytesPerPage = 2 * 32 * 1024;
// Measured with dvdauthor 0.7.2: two pages grow the video manager's IFO and its backup by three
// sectors each, a title set's root menu its IFO and backup by three each. Counted with room for
// pages full of buttons and commands.
constexpr qint64 kVideoManagerMenuSectors = 3;
constexpr qint64 kSectorsPerPage = 2;
constexpr qint64 kRootMenuSectors = 4;

} // namespace

bool WantsMenu(const DiscMenuSettings& menu, int titleCount)
{
    switch (menu.choice) {
    case MenuChoice::On: return titleCount >= 1;
    case MenuChoice::Off: return false;
    case MenuChoice::Automatic: break;
    }
    return titleCount >= 2;
}

QString MenuTitleText(const DiscMenuSettings& menu, const QString& discName)
{
    const QString own = menu.title.trimmed();
    return own.isEmpty() ? discName.trimmed() : own;
}

int MenuPageCount(int titleCount)
{
    return titleCount <= 0 ? 0 : (titleCount + kMenuTitlesPerPage - 1) / kMenuTitlesPerPage;
}

DvdAspect MenuAspectOf(const QList<DiscTitle>& titles)
{
    qsizetype wide = 0;
    for (const DiscTitle& title : titles)
        wide += title.facts.aspect == DvdAspect::Wide16x9 ? 1 : 0;
    return !titles.isEmpty() && wide * 2 >= titles.size() ? DvdAspect::Wide16x9 : DvdAspect::Standard4x3;
}

qint64 PredictedMenuBytes(int titleCount, int titleSetCount, int audioKbps)
{
    const qint64 pages = MenuPageCount(titleCount);
    if (pages == 0)
        return 0;
    const qint64 vbvBufferBytes = 1'835'008 / 8;
    const qint64 streamBytes = (qint64(kMenuVideoMaxKbps) + audioKbps) * 1000 / 8 * kMenuVideoSeconds + vbvBufferBytes;
    const qint64 pageBytes = streamBytes * kMuxPercent / 100 + kSubpictureBytesPerPage;
    // Every table is written twice: the IFO and its backup.
    const qint64 tableSectors = kVideoManagerMenuSectors + kSectorsPerPage * pages + kRootMenuSectors * titleSetCount;
    const qint64 bytes = pages * pageBytes + 2 * tableSectors * kSector;
    return (bytes + kSector - 1) / kSector * kSector;
}
