/*
 * Drives libdvdnav through a disc block by block, acting as a player left alone would, and turns
 * its events into Landings. settle reads until playback rests, a loop shows, or the block budget
 * runs out. press, titleKey and menuKey only issue a remote's action and record failure in
 * keyError_; what follows is seen by the next settle. runUntilTitlePlays reads until title
 * playback begins. currentPage reads the buttons and colours of the page on show. Several members
 * carry state across these calls: titleSet_ from title-set change events, palette_ from palette
 * events, inTitle_ and the current cell's position for fast forwarding. When opening fails, nav_
 * stays null and every method reports error_.
 */
#include "check/DiscPlayer.h"

#include <dvdnav/dvdnav.h>

#include <QFile>
#include <QHash>
#include <cstdarg>
#include <cstring>

namespace {

// Logger passed to dvdnav_open2 so that every library log message goes to the no-op.
void quietly(void*, dvdnav_logger_level_t, const char*, va_list) {}
const dvdnav_logger_cb kQuiet = {quietly};

// A menu page that shows its buttons for less than this before it goes on by itself gives the
// viewer no time to choose; a longer one is a menu that waits for a while (then plays the film,
// as many discs do).
constexpr double kBriefestWait = 5.0;

bool inMenu(dvdnav_t* nav)
{
    return dvdnav_is_domain_vmgm(nav) || dvdnav_is_domain_vtsm(nav);
}

// A page counts as having buttons when its highlight status is non-zero and it declares at least
// one button.
bool hasButtons(const pci_t* pci)
{
    return pci && pci->hli.hl_gi.hli_ss != 0 && pci->hli.hl_gi.btn_ns > 0;
}

} // namespace

DiscPlayer::DiscPlayer(const QString& disc, const DiscIfo& ifo, qint64 blockBudget)
    : ifo_(ifo), blockBudget_(blockBudget)
{
    if (dvdnav_open2(&nav_, nullptr, &kQuiet, QFile::encodeName(disc).constData()) != DVDNAV_STATUS_OK) {
        error_ = QStringLiteral("libdvdnav cannot open %1").arg(disc);
        // nav_ is set back to null so that the destructor and every method take their no-disc
        // path.
        nav_ = nullptr;
        return;
    }
    // Blocks are handed out one by one, as they are read; positions count from the program
    // chain's start, as the cell events do.
    dvdnav_set_readahead_flag(nav_, 0);
    dvdnav_set_PGC_positioning_flag(nav_, 1);
}

DiscPlayer::~DiscPlayer()
{
    if (nav_)
        dvdnav_close(nav_);
}

// The library's text for its last error on this handle.
QString DiscPlayer::navError() const
{
    return QStringLiteral("libdvdnav: %1").arg(QString::fromUtf8(dvdnav_err_to_string(nav_)));
}

// In the manager's menus, the current navigation packet's sector is looked up first; if that
// fails, the chain number is looked up in title set 0. In a title set's menus, the set is the one
// from the last title-set change event. Outside menus, or when nothing matches, the result is 0.
int DiscPlayer::pageNow() const
{
    int32_t title = 0;
    int32_t chain = 0;
    int32_t program = 0;
    if (dvdnav_is_domain_vmgm(nav_)) {
        const pci_t* pci = dvdnav_get_current_nav_pci(nav_);
        if (const int page = pci ? ManagerPageAt(ifo_, pci->pci_gi.nv_pck_lbn) : 0)
            return page;
        if (dvdnav_current_title_program(nav_, &title, &chain, &program) == DVDNAV_STATUS_OK)
            return PageOf(ifo_, 0, chain);
        return 0;
    }
    if (dvdnav_is_domain_vtsm(nav_) && dvdnav_current_title_program(nav_, &title, &chain, &program) == DVDNAV_STATUS_OK)
        return PageOf(ifo_, titleSet_, chain);
    return 0;
}

// Only cells longer than 64 sectors are skipped, by seeking to their last sector. seekedCell_ lets
// the next cell change for that same cell count as the same play. cellStart_ is reset whether or
// not the seek happens, so each cell is fast-forwarded at most once. A short cell, or one whose
// seek fails, plays in full.
void DiscPlayer::fastForward()
{
    // The last VOBU of the cell: its end runs the cell's still time and commands as a full play would.
    if (cellLength_ > 64 && dvdnav_sector_search(nav_, cellStart_ + cellLength_ - 1, SEEK_SET) == DVDNAV_STATUS_OK)
        seekedCell_ = cellNumber_;
    cellStart_ = -1;
}

// Ends on the first of: a menu or still that waits, the disc stopping, a library error, a loop, or
// the block budget running out. Titles started on the way are listed in order, and menu pages that
// showed buttons only briefly are collected in pagesPassed.
Landing DiscPlayer::settle()
{
    Landing landing;
    if (!nav_) {
        landing.kind = LandingKind::Error;
        landing.detail = error_;
        return landing;
    }
    // One showing of a menu page: its number, whether buttons appeared, and how long it shows
    // (chain length plus finite still times).
    struct Pass {
        bool pending = false; // a menu program chain began; its page is known at its first packet
        int page = 0;
        bool buttons = false;
        double seconds = 0;
    } pass;
    // A page is recorded as passed, once, when it showed buttons for less than kBriefestWait.
    // Example: page 2 with buttons and a 3 s chain is listed; with an 8 s chain it is not. The
    // pass is cleared in either case.
    const auto leavePass = [&] {
        if (pass.page > 0 && pass.buttons && pass.seconds < kBriefestWait && !landing.pagesPassed.contains(pass.page))
            landing.pagesPassed << pass.page;
        pass = Pass{};
    };
    const auto loop = [&](const QString& detail) {
        landing.kind = LandingKind::Loop;
        landing.detail = detail;
        return landing;
    };
    // Counters for spotting loops. A title started a third time, or a page entered a fourth time,
    // ends the walk as a Loop.
    QHash<int, int> titleStarts;
    QHash<int, int> pageEntries;
    int lastTitle = 0;
    uint8_t block[DVD_VIDEO_LB_LEN];
    for (qint64 count = 0; count < blockBudget_; ++count) {
        int32_t event = 0;
        int32_t length = 0;
        if (dvdnav_get_next_block(nav_, block, &event, &length) != DVDNAV_STATUS_OK) {
            landing.kind = LandingKind::Error;
            landing.detail = navError();
            return landing;
        }
        switch (event) {
        case DVDNAV_CELL_CHANGE: {
            dvdnav_cell_change_event_t cell;
            // The event's data arrives in the block buffer and is copied out of it.
            std::memcpy(&cell, block, sizeof cell);
            if (dvdnav_is_domain_vts(nav_)) {
                leavePass();
                int32_t title = 0;
                int32_t part = 0;
                dvdnav_current_title_info(nav_, &title, &part);
                // A fast forward enters its cell again: the same play goes on.
                if (seekedCell_ == cell.cellN && inTitle_ && title == lastTitle) {
                    seekedCell_ = 0;
                    break;
                }
                seekedCell_ = 0;
                // A start is counted when a title is entered from outside, when the title changes,
                // or when playback returns to cell 1 of program 1. A later cell of the same title
                // is not a new start. Example: if title 3 returns to its first cell twice, its
                // count reaches 3 and the walk ends as a loop.
                const bool started = !inTitle_ || title != lastTitle || (cell.cellN == 1 && cell.pgN == 1);
                inTitle_ = true;
                if (started && title > 0) {
                    landing.titles << title;
                    lastTitle = title;
                    if (++titleStarts[title] > 2)
                        return loop(QStringLiteral("title %1 plays again and again").arg(title));
                }
                // The cell's position is kept so that the next navigation packet can fast-forward
                // through it.
                cellStart_ = cell.cell_start;
                cellLength_ = cell.cell_length;
                cellNumber_ = cell.cellN;
            } else {
                inTitle_ = false;
                cellStart_ = -1;
                // A menu chain starting at its first cell marks a pending pass, since its page is
                // known only at the first packet. Its length is in 90 kHz ticks, so 450000 ticks
                // give 5.0 s.
                if (inMenu(nav_) && cell.cellN == 1) {
                    pass.pending = true;
                    pass.seconds = double(cell.pgc_length) / 90000.0;
                }
            }
            break;
        }
        case DVDNAV_NAV_PACKET: {
            // Each title cell is fast-forwarded at its first packet, so a title costs few blocks
            // of the budget.
            if (inTitle_ && cellStart_ >= 0)
                fastForward();
            if (!inMenu(nav_))
                break;
            const int page = pageNow();
            // A new pass begins when a chain has just started or the page number changed.
            if (pass.pending || page != pass.page) {
                // A page that begins again by itself while showing its buttons is a menu in motion:
                // it waits for the viewer as a still one does.
                if (pass.pending && page == pass.page && pass.buttons) {
                    landing.kind = LandingKind::Menu;
                    landing.page = page;
                    int32_t button = 0;
                    dvdnav_get_current_highlight(nav_, &button);
                    landing.button = button;
                    return landing;
                }
                // A chain's length is carried only into the pass that the chain began. A page
                // change inside a running chain starts from 0 s.
                const double seconds = pass.pending ? pass.seconds : 0;
                leavePass();
                pass.page = page;
                pass.seconds = seconds;
                if (++pageEntries[page] > 3)
                    return loop(QStringLiteral("menu page %1's commands jump on for ever").arg(page));
            }
            if (hasButtons(dvdnav_get_current_nav_pci(nav_)))
                pass.buttons = true;
            break;
        }
        case DVDNAV_STILL_FRAME: {
            dvdnav_still_event_t still;
            std::memcpy(&still, block, sizeof still);
            // A still length of 0xff means it stands for ever, so playback rests here. A finite
            // still only adds to the pass's showing time and is skipped, so the walk never waits.
            if (still.length == 0xff) {
                if (inMenu(nav_)) {
                    landing.kind = LandingKind::Menu;
                    landing.page = pageNow();
                    int32_t button = 0;
                    dvdnav_get_current_highlight(nav_, &button);
                    landing.button = button;
                } else {
                    landing.kind = LandingKind::Still;
                }
                return landing;
            }
            pass.seconds += still.length;
            dvdnav_still_skip(nav_);
            break;
        }
        case DVDNAV_WAIT:
            // A player waits until its decoders have shown what they hold; nothing is held here.
            dvdnav_wait_skip(nav_);
            break;
        case DVDNAV_SPU_CLUT_CHANGE:
            // Kept so that currentPage can turn colour indexes into colours.
            std::memcpy(palette_, block, sizeof palette_);
            break;
        case DVDNAV_VTS_CHANGE: {
            dvdnav_vts_change_event_t change;
            std::memcpy(&change, block, sizeof change);
            // pageNow needs this set to look up a title set's menu pages.
            titleSet_ = change.new_vtsN;
            break;
        }
        case DVDNAV_STOP:
            leavePass();
            inTitle_ = false;
            landing.kind = LandingKind::End;
            return landing;
        default:
            break;
        }
    }
    // A walk that exhausts the budget is reported as a loop, with the budget named.
    return loop(QStringLiteral("playback does not come to rest within %1 blocks").arg(blockBudget_));
}

// Returns true at the first ordinary block in the title domain. A still that rests, a stop, a
// library error or the budget running out returns false, with the reason in keyError_. Palette and
// title set are followed as in settle, but the loop counters, inTitle_ and the cell position are
// left untouched.
bool DiscPlayer::runUntilTitlePlays()
{
    if (!nav_)
        return false;
    uint8_t block[DVD_VIDEO_LB_LEN];
    for (qint64 count = 0; count < blockBudget_; ++count) {
        int32_t event = 0;
        int32_t length = 0;
        if (dvdnav_get_next_block(nav_, block, &event, &length) != DVDNAV_STATUS_OK) {
            keyError_ = navError();
            return false;
        }
        switch (event) {
        case DVDNAV_BLOCK_OK:
            if (dvdnav_is_domain_vts(nav_))
                return true;
            break;
        case DVDNAV_STILL_FRAME: {
            dvdnav_still_event_t still;
            std::memcpy(&still, block, sizeof still);
            if (still.length == 0xff) {
                keyError_ = QStringLiteral("playback came to rest before a title played");
                return false;
            }
            dvdnav_still_skip(nav_);
            break;
        }
        case DVDNAV_WAIT: dvdnav_wait_skip(nav_); break;
        case DVDNAV_SPU_CLUT_CHANGE: std::memcpy(palette_, block, sizeof palette_); break;
        case DVDNAV_VTS_CHANGE: {
            dvdnav_vts_change_event_t change;
            std::memcpy(&change, block, sizeof change);
            titleSet_ = change.new_vtsN;
            break;
        }
        case DVDNAV_STOP: keyError_ = QStringLiteral("the disc stopped before a title played"); return false;
        default: break;
        }
    }
    keyError_ = QStringLiteral("no title played within %1 blocks").arg(blockBudget_);
    return false;
}

// The button is selected and activated on the current navigation packet. This fails when no packet
// has been read yet.
bool DiscPlayer::press(int button)
{
    pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
    if (!pci || dvdnav_button_select_and_activate(nav_, pci, button) != DVDNAV_STATUS_OK) {
        keyError_ = nav_ ? navError() : error_;
        return false;
    }
    return true;
}

bool DiscPlayer::titleKey(int title)
{
    if (!nav_ || dvdnav_title_play(nav_, title) != DVDNAV_STATUS_OK) {
        keyError_ = nav_ ? navError() : error_;
        return false;
    }
    return true;
}

bool DiscPlayer::menuKey(bool top)
{
    // TOP MENU calls the title menu and MENU calls the root menu.
    if (!nav_ || dvdnav_menu_call(nav_, top ? DVD_MENU_Title : DVD_MENU_Root) != DVDNAV_STATUS_OK) {
        keyError_ = nav_ ? navError() : error_;
        return false;
    }
    return true;
}

// The page starts from the information files' entry with the same number, if any, keeping its
// title set and chain, and is marked reached. Buttons come from the current packet; each button's
// press stays NotPlayed. With no buttons showing, the page is returned without any.
CheckedPage DiscPlayer::currentPage() const
{
    CheckedPage page;
    page.page = nav_ ? pageNow() : 0;
    for (const CheckedPage& known : ifo_.menus) {
        if (known.page == page.page)
            page = known;
    }
    page.reached = true;
    pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
    if (!hasButtons(pci))
        return page;
    // Only colour groups 1 to 3 give colours; any other group gives an empty list. Kind 0 is the
    // lit look and kind 1 the pressed look. For pixel kind i, bits 16+4i to 19+4i pick the palette
    // entry and bits 4i to 4i+3 give its contrast. Bits 16-23 of the palette entry are Y, bits
    // 8-15 Cr and bits 0-7 Cb.
    const auto colours = [&](int group, int kind) {
        QList<SubpictureColour> result;
        if (group < 1 || group > 3)
            return result;
        // [Ci3 Ci2 Ci1 Ci0 A3 A2 A1 A0], four bits each; the palette holds 0 Y Cr Cb.
        const quint32 word = pci->hli.btn_colit.btn_coli[group - 1][kind];
        for (int i = 0; i < 4; ++i) {
            const quint32 entry = palette_[(word >> (16 + 4 * i)) & 0xf];
            result << SubpictureColour{int((entry >> 16) & 0xff), int((entry >> 8) & 0xff), int(entry & 0xff),
                                   int((word >> (4 * i)) & 0xf)};
        }
        return result;
    };
    // At most 36 buttons are read, whatever the count claims. Buttons are numbered from 1 in the
    // table's order.
    for (int i = 0; i < pci->hli.hl_gi.btn_ns && i < 36; ++i) {
        const btni_t& b = pci->hli.btnit[i];
        CheckedButton button;
        button.number = i + 1;
        button.x0 = int(b.x_start);
        button.y0 = int(b.y_start);
        button.x1 = int(b.x_end);
        button.y1 = int(b.y_end);
        button.colourGroup = int(b.btn_coln);
        button.highlight = colours(button.colourGroup, 0);
        button.select = colours(button.colourGroup, 1);
        page.buttons << button;
    }
    return page;
}
