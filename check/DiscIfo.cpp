/*
 * Reads a disc's information files with libdvdread into a DiscIfo. The video manager is opened
 * first and then each title set in number order, so menu pages are numbered manager first, then
 * set by set. Each title in the manager's title table is then described from its own title set's
 * part-of-title table and program chains. The helpers turn packed BCD times, two-letter codes and
 * format numbers into values for the reports. PageOf and ManagerPageAt later map a player's
 * position back to those page numbers. Failures are reported in the result's error text, not
 * thrown.
 */
#include "check/DiscIfo.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <QFileInfo>
#include <cstdarg>
#include <memory>
#include <vector>

namespace {

// The library's notes about a missing drive and decryption are the normal case for a folder.
void quietly(void*, dvd_logger_level_t, const char*, va_list) {}
// Passed to DVDOpen2 so that every library log message goes to the no-op above.
const dvd_logger_cb kQuiet = {quietly};

// Two decimal digits packed one per nibble, e.g. 0x42 gives 4 * 10 + 2 = 42.
int bcd(uint8_t value)
{
    return (value >> 4) * 10 + (value & 0x0f);
}

double seconds(const dvd_time_t& time)
{
    // The top two bits of the frame byte pick the rate: 1 means 25 frames a second, any other
    // value 30000/1001. The low six bits count frames. Example: hour 0x01, minute 0x02, second
    // 0x30, frame_u 0x50 (rate bits 1, frames 0x10) gives 3600 + 120 + 30 + 10/25 = 3750.4.
    const int rate = (time.frame_u >> 6) == 1 ? 25 : 30;
    const double frameRate = rate == 25 ? 25.0 : 30000.0 / 1001.0;
    return bcd(time.hour) * 3600.0 + bcd(time.minute) * 60.0 + bcd(time.second) + bcd(time.frame_u & 0x3f) / frameRate;
}

// The high byte is the first letter and the low byte the second. Anything but two lowercase
// letters gives an empty string, which the reports show as "no language".
QString language(uint16_t code)
{
    const char first = char(code >> 8);
    const char second = char(code & 0xff);
    if (first < 'a' || first > 'z' || second < 'a' || second > 'z')
        return QString();
    return QString(QLatin1Char(first)) + QLatin1Char(second);
}

// Only the listed format numbers get names; any other gives "unknown".
QString audioFormat(int format)
{
    switch (format) {
    case 0: return QStringLiteral("ac3");
    case 2:
    case 3: return QStringLiteral("mpeg");
    case 4: return QStringLiteral("lpcm");
    case 6: return QStringLiteral("dts");
    default: return QStringLiteral("unknown");
    }
}

// Deleters that let unique_ptr close each handle on every return path of ReadDiscIfo.
struct IfoClose {
    void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
struct DvdClose {
    void operator()(dvd_reader_t* dvd) const { DVDClose(dvd); }
};
using Ifo = std::unique_ptr<ifo_handle_t, IfoClose>;

// Only the first language unit's table is read. Page numbers continue from the menus already in
// the result, so the call order fixes the numbering. For the manager, each chain also records the
// span from its first cell's first sector to its last cell's last sector. A chain without cells
// gets (1, 0), a span that no sector falls in, so the list stays one entry per manager page.
void addMenus(DiscIfo& result, const ifo_handle_t* ifo, int titleSet)
{
    if (!ifo->pgci_ut || ifo->pgci_ut->nr_of_lus == 0 || !ifo->pgci_ut->lu)
        return;
    const pgcit_t* table = ifo->pgci_ut->lu[0].pgcit;
    for (int i = 0; table && i < table->nr_of_pgci_srp; ++i) {
        CheckedPage page;
        page.page = int(result.menus.size()) + 1;
        page.titleSet = titleSet;
        page.programChain = i + 1;
        result.menus << page;
        if (titleSet != 0)
            continue;
        const pgc_t* pgc = table->pgci_srp[i].pgc;
        quint32 first = 1;
        quint32 last = 0;
        if (pgc && pgc->nr_of_cells > 0 && pgc->cell_playback) {
            first = pgc->cell_playback[0].first_sector;
            last = pgc->cell_playback[pgc->nr_of_cells - 1].last_sector;
        }
        result.managerMenuSectors << qMakePair(first, last);
    }
}

// Title set and chapter count come from the manager's table. Length and streams need the title
// set: if it is absent, or the title's number within the set is out of range, only those manager
// facts are returned. Length sums each distinct chain the title's parts name. Streams come from
// the first chain alone.
PlayedTitle titleFacts(int number, const title_info_t& info, const ifo_handle_t* vts)
{
    PlayedTitle title;
    title.title = number;
    title.titleSet = info.title_set_nr;
    title.chapters = info.nr_of_ptts;
    if (!vts || !vts->vts_ptt_srpt || !vts->vts_pgcit || info.vts_ttn < 1
        || info.vts_ttn > vts->vts_ptt_srpt->nr_of_srpts)
        return title;
    const ttu_t& unit = vts->vts_ptt_srpt->title[info.vts_ttn - 1];
    // A title may span several program chains; each counts once, whatever its chapters.
    QList<int> chains;
    for (int p = 0; p < unit.nr_of_ptts; ++p) {
        const int pgcn = unit.ptt[p].pgcn;
        // Chain numbers outside the set's program chain table are dropped rather than used to
        // index it.
        if (!chains.contains(pgcn) && pgcn >= 1 && pgcn <= vts->vts_pgcit->nr_of_pgci_srp)
            chains << pgcn;
    }
    const vtsi_mat_t* mat = vts->vtsi_mat;
    for (int i = 0; i < chains.size(); ++i) {
        const pgc_t* pgc = vts->vts_pgcit->pgci_srp[chains[i] - 1].pgc;
        if (!pgc)
            continue;
        title.seconds += seconds(pgc->playback_time);
        if (i > 0 || !mat)
            continue;
        // The loop stops at 8 audio entries (and 32 subpicture entries below), even if the title
        // set claims more.
        for (int a = 0; a < mat->nr_of_vts_audio_streams && a < 8; ++a) {
            // A stream is listed only when the top bit of its control word in this chain is set.
            if (pgc->audio_control[a] & 0x8000)
                title.audio << StreamLanguage{language(mat->vts_audio_attr[a].lang_code),
                                              audioFormat(mat->vts_audio_attr[a].audio_format)};
        }
        for (int s = 0; s < mat->nr_of_vts_subp_streams && s < 32; ++s) {
            if (pgc->subp_control[s] & 0x80000000)
                title.subtitles << StreamLanguage{language(mat->vts_subp_attr[s].lang_code), QString()};
        }
    }
    return title;
}

} // namespace

// The existence check comes first so a missing path gets its own message. A title set that cannot
// be opened stays as a null entry, so sets[n - 1] still belongs to set n; its titles keep only the
// manager's facts. The set handles stay open until return because titleFacts reads them.
DiscIfo ReadDiscIfo(const QString& disc)
{
    DiscIfo result;
    if (!QFileInfo::exists(disc)) {
        result.error = QStringLiteral("%1: no such file or folder").arg(disc);
        return result;
    }
    std::unique_ptr<dvd_reader_t, DvdClose> dvd(DVDOpen2(nullptr, &kQuiet, QFile::encodeName(disc).constData()));
    if (!dvd) {
        result.error = QStringLiteral("%1 cannot be opened as a DVD").arg(disc);
        return result;
    }
    Ifo vmg(ifoOpen(dvd.get(), 0));
    if (!vmg || !vmg->tt_srpt) {
        result.error = QStringLiteral("%1 holds no DVD-Video: its VIDEO_TS.IFO cannot be read").arg(disc);
        return result;
    }
    addMenus(result, vmg.get(), 0);
    // Without the manager's information table no title set is opened, and titles get only the
    // manager's facts.
    const int titleSets = vmg->vmgi_mat ? vmg->vmgi_mat->vmg_nr_of_title_sets : 0;
    std::vector<Ifo> sets;
    for (int n = 1; n <= titleSets; ++n) {
        sets.emplace_back(ifoOpen(dvd.get(), n));
        if (sets.back())
            addMenus(result, sets.back().get(), n);
    }
    for (int t = 0; t < vmg->tt_srpt->nr_of_srpts; ++t) {
        const title_info_t& info = vmg->tt_srpt->title[t];
        const int set = info.title_set_nr;
        const ifo_handle_t* vts = set >= 1 && set <= int(sets.size()) ? sets[size_t(set - 1)].get() : nullptr;
        result.titles << titleFacts(t + 1, info, vts);
    }
    return result;
}

// Linear search. Pages are numbered from 1, so 0 never names a real page.
int PageOf(const DiscIfo& ifo, int titleSet, int programChain)
{
    for (const CheckedPage& page : ifo.menus) {
        if (page.titleSet == titleSet && page.programChain == programChain)
            return page.page;
    }
    return 0;
}

// Index + 1 is the page number because addMenus records the manager's menus first, one span per
// chain. Spans are inclusive at both ends. Where spans overlap, the first one wins.
int ManagerPageAt(const DiscIfo& ifo, quint32 sector)
{
    for (qsizetype i = 0; i < ifo.managerMenuSectors.size(); ++i) {
        if (sector >= ifo.managerMenuSectors[i].first && sector <= ifo.managerMenuSectors[i].second)
            return int(i) + 1; // the video manager's menus come first
    }
    return 0;
}
