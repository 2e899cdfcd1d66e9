#include "DvdPlayer.h"

#include <dvdnav/dvdnav.h>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <cstdarg>
#include <cstring>

namespace {

// Far more than a test disc holds: a disc that never waits for the viewer is reported, not
// played forever.
constexpr int kMostBlocks = 200000;

// The libraries' notes about the missing drive and decryption are the normal case for a folder;
// they are kept out of the test's output.
void quietly(void*, dvdnav_logger_level_t, const char*, va_list) {}
void quietlyRead(void*, dvd_logger_level_t, const char*, va_list) {}
const dvdnav_logger_cb kQuietNavigation = {quietly};
const dvd_logger_cb kQuietReading = {quietlyRead};

} // namespace

DvdPlayer::DvdPlayer(const QString& folder)
{
    if (dvdnav_open2(&nav_, nullptr, &kQuietNavigation, folder.toLocal8Bit().constData()) != DVDNAV_STATUS_OK) {
        error_ = QStringLiteral("libdvdnav cannot open %1").arg(folder);
        nav_ = nullptr;
        return;
    }
    // Blocks are handed out one by one, as they are read.
    dvdnav_set_readahead_flag(nav_, 0);
    dvdnav_set_PGC_positioning_flag(nav_, 1);
    readMenuSectors(folder);
}

// libdvdnav names a menu's program chain only once a title set has been loaded; the sectors of
// the video manager's menus tell them apart from the start.
void DvdPlayer::readMenuSectors(const QString& folder)
{
    dvd_reader_t* dvd = DVDOpen2(nullptr, &kQuietReading, folder.toLocal8Bit().constData());
    if (!dvd)
        return;
    if (ifo_handle_t* vmg = ifoOpen(dvd, 0)) {
        if (vmg->pgci_ut && vmg->pgci_ut->nr_of_lus > 0) {
            const pgcit_t* table = vmg->pgci_ut->lu[0].pgcit;
            for (int i = 0; table && i < table->nr_of_pgci_srp; ++i) {
                const pgc_t* pgc = table->pgci_srp[i].pgc;
                quint32 first = 1;
                quint32 last = 0;
                if (pgc && pgc->nr_of_cells > 0 && pgc->cell_playback) {
                    first = pgc->cell_playback[0].first_sector;
                    last = pgc->cell_playback[pgc->nr_of_cells - 1].last_sector;
                }
                menuSectors_ << qMakePair(first, last);
            }
        }
        ifoClose(vmg);
    }
    DVDClose(dvd);
}

DvdPlayer::~DvdPlayer()
{
    if (nav_)
        dvdnav_close(nav_);
}

bool DvdPlayer::runUntilWaiting()
{
    return run(Stop::Waiting);
}

bool DvdPlayer::runUntilTitlePlays()
{
    return run(Stop::TitlePlays);
}

void DvdPlayer::noteCell()
{
    int32_t title = 0;
    int32_t part = 0;
    const bool inTitle = dvdnav_is_domain_vts(nav_) && dvdnav_current_title_info(nav_, &title, &part) == DVDNAV_STATUS_OK
                         && title > 0;
    if (inTitle && (!inTitle_ || titlesPlayed_.isEmpty() || titlesPlayed_.constLast() != title))
        titlesPlayed_ << title;
    inTitle_ = inTitle;
}

bool DvdPlayer::run(Stop stop)
{
    if (!nav_ || !error_.isEmpty())
        return false;
    atStill_ = false;
    uint8_t block[DVD_VIDEO_LB_LEN];
    for (int count = 0; count < kMostBlocks; ++count) {
        int32_t event = 0;
        int32_t length = 0;
        if (dvdnav_get_next_block(nav_, block, &event, &length) != DVDNAV_STATUS_OK) {
            error_ = QStringLiteral("libdvdnav: %1").arg(QString::fromUtf8(dvdnav_err_to_string(nav_)));
            return false;
        }
        switch (event) {
        case DVDNAV_BLOCK_OK:
            if (stop == Stop::TitlePlays && inTitle_)
                return true;
            break;
        case DVDNAV_STILL_FRAME: {
            dvdnav_still_event_t still;
            std::memcpy(&still, block, sizeof still);
            // An endless still waits for the viewer; a timed one a player sits out, and so
            // does this one, at once.
            if (still.length == 0xff) {
                atStill_ = true;
                return stop == Stop::Waiting;
            }
            dvdnav_still_skip(nav_);
            break;
        }
        case DVDNAV_WAIT:
            // A player waits until its decoders have shown what they hold; nothing is held here.
            dvdnav_wait_skip(nav_);
            break;
        case DVDNAV_CELL_CHANGE:
        case DVDNAV_VTS_CHANGE:
            noteCell();
            break;
        case DVDNAV_SPU_CLUT_CHANGE:
            std::memcpy(palette_, block, sizeof palette_);
            break;
        case DVDNAV_STOP:
            stopped_ = true;
            inTitle_ = false;
            return stop == Stop::Waiting;
        case DVDNAV_HIGHLIGHT:
        case DVDNAV_NAV_PACKET:
        case DVDNAV_HOP_CHANNEL:
        case DVDNAV_SPU_STREAM_CHANGE:
        case DVDNAV_AUDIO_STREAM_CHANGE:
        case DVDNAV_NOP:
        default:
            break;
        }
    }
    error_ = QStringLiteral("The disc played %1 blocks without waiting for the viewer").arg(kMostBlocks);
    return false;
}

DvdPlayer::Domain DvdPlayer::domain() const
{
    if (!nav_ || stopped_)
        return Domain::Stopped;
    if (dvdnav_is_domain_fp(nav_))
        return Domain::FirstPlay;
    if (dvdnav_is_domain_vmgm(nav_))
        return Domain::VideoManagerMenu;
    if (dvdnav_is_domain_vtsm(nav_))
        return Domain::TitleSetMenu;
    return Domain::Title;
}

int DvdPlayer::title() const
{
    int32_t title = 0;
    int32_t part = 0;
    if (!nav_ || dvdnav_current_title_info(nav_, &title, &part) != DVDNAV_STATUS_OK)
        return 0;
    return title;
}

int DvdPlayer::menu() const
{
    const Domain now = domain();
    if (now == Domain::VideoManagerMenu) {
        pci_t* pci = dvdnav_get_current_nav_pci(nav_);
        const quint32 sector = pci ? pci->pci_gi.nv_pck_lbn : 0;
        for (qsizetype i = 0; i < menuSectors_.size(); ++i) {
            if (sector >= menuSectors_[i].first && sector <= menuSectors_[i].second)
                return int(i) + 1;
        }
        return 0;
    }
    int32_t title = 0;
    int32_t pgcn = 0;
    int32_t pgn = 0;
    if (now != Domain::TitleSetMenu || dvdnav_current_title_program(nav_, &title, &pgcn, &pgn) != DVDNAV_STATUS_OK)
        return 0;
    return pgcn;
}

int DvdPlayer::buttonGroups() const
{
    pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
    return pci && pci->hli.hl_gi.hli_ss ? int(pci->hli.hl_gi.btngr_ns) : 0;
}

QList<DvdPlayer::Button> DvdPlayer::buttons(int group) const
{
    QList<Button> result;
    pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
    const int groups = buttonGroups();
    if (!pci || groups == 0 || group >= groups)
        return result;
    // The 36 entries are shared out among the groups: 36, 18 or 12 each.
    const int first = group * (36 / groups);
    for (int i = 0; i < pci->hli.hl_gi.btn_ns; ++i) {
        const btni_t& b = pci->hli.btnit[first + i];
        result << Button{int(b.x_start), int(b.y_start), int(b.x_end), int(b.y_end), int(b.up), int(b.down),
                         int(b.left), int(b.right), int(b.btn_coln)};
    }
    return result;
}

QList<DvdPlayer::ButtonColour> DvdPlayer::colours(int colourGroup, int kind) const
{
    QList<ButtonColour> result;
    pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
    if (!pci || colourGroup < 1 || colourGroup > 3)
        return result;
    // [Ci3 Ci2 Ci1 Ci0 A3 A2 A1 A0], four bits each.
    const quint32 word = pci->hli.btn_colit.btn_coli[colourGroup - 1][kind];
    for (int i = 0; i < 4; ++i) {
        ButtonColour colour;
        colour.paletteIndex = int((word >> (16 + 4 * i)) & 0xf);
        colour.contrast = int((word >> (4 * i)) & 0xf);
        colour.y = int((palette_[colour.paletteIndex] >> 16) & 0xff);
        result << colour;
    }
    return result;
}

QList<DvdPlayer::ButtonColour> DvdPlayer::highlightColours(int colourGroup) const
{
    return colours(colourGroup, 0);
}

QList<DvdPlayer::ButtonColour> DvdPlayer::actionColours(int colourGroup) const
{
    return colours(colourGroup, 1);
}

int DvdPlayer::highlightedButton() const
{
    int32_t button = 0;
    if (!nav_ || dvdnav_get_current_highlight(nav_, &button) != DVDNAV_STATUS_OK)
        return 0;
    return button;
}

bool DvdPlayer::activate(int button)
{
    pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
    if (!pci || dvdnav_button_select_and_activate(nav_, pci, button) != DVDNAV_STATUS_OK) {
        error_ = QStringLiteral("Button %1 cannot be pressed: %2")
                     .arg(button)
                     .arg(nav_ ? QString::fromUtf8(dvdnav_err_to_string(nav_)) : QString());
        return false;
    }
    return true;
}

bool DvdPlayer::pressMenu()
{
    if (!nav_ || dvdnav_menu_call(nav_, DVD_MENU_Root) != DVDNAV_STATUS_OK) {
        error_ = QStringLiteral("MENU does nothing: %1").arg(nav_ ? QString::fromUtf8(dvdnav_err_to_string(nav_)) : QString());
        return false;
    }
    return true;
}

bool DvdPlayer::pressTopMenu()
{
    if (!nav_ || dvdnav_menu_call(nav_, DVD_MENU_Title) != DVDNAV_STATUS_OK) {
        error_ = QStringLiteral("TOP MENU does nothing: %1")
                     .arg(nav_ ? QString::fromUtf8(dvdnav_err_to_string(nav_)) : QString());
        return false;
    }
    return true;
}

// A player sitting in a menu's endless still leaves it when the viewer picks a title; libdvdnav's
// jump itself keeps the still flag, which would hold the title before its first block. The skip
// lasts until the end of the cell that plays next (the title's first), and a menu still reached
// before that ends at once: it is not asked for when no still holds.
void DvdPlayer::leaveStill()
{
    if (atStill_)
        dvdnav_still_skip(nav_);
    atStill_ = false;
}

bool DvdPlayer::playTitle(int title)
{
    if (!nav_ || dvdnav_title_play(nav_, title) != DVDNAV_STATUS_OK) {
        error_ = QStringLiteral("Title %1 cannot be started: %2")
                     .arg(title)
                     .arg(nav_ ? QString::fromUtf8(dvdnav_err_to_string(nav_)) : QString());
        return false;
    }
    leaveStill();
    return true;
}

bool DvdPlayer::playChapter(int title, int chapter)
{
    if (!nav_ || dvdnav_part_play(nav_, title, chapter) != DVDNAV_STATUS_OK) {
        error_ = QStringLiteral("Chapter %1 of title %2 cannot be started: %3")
                     .arg(chapter)
                     .arg(title)
                     .arg(nav_ ? QString::fromUtf8(dvdnav_err_to_string(nav_)) : QString());
        return false;
    }
    leaveStill();
    return true;
}

QString DomainName(DvdPlayer::Domain domain)
{
    switch (domain) {
    case DvdPlayer::Domain::FirstPlay: return QStringLiteral("first play");
    case DvdPlayer::Domain::VideoManagerMenu: return QStringLiteral("video manager menu");
    case DvdPlayer::Domain::TitleSetMenu: return QStringLiteral("title set menu");
    case DvdPlayer::Domain::Title: return QStringLiteral("title");
    case DvdPlayer::Domain::Stopped: return QStringLiteral("stopped");
    }
    return QString();
}
