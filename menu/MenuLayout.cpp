/*
 * Turns a request of title names into menu pages made of rectangles, without drawing anything.
 * LayOutMenu first refuses what it cannot honour: no titles, more than kMostTitles, a page needing
 * more buttons than MostMenuButtons allows, or cells too small to read. One Designer then scales
 * the 576-line design to the frame. It splits the action-safe area into a heading band, a grid and
 * a navigation band, and splits a grid cell into picture and label. Each page puts its title
 * buttons in that grid and Previous, Play all and Next in three fixed slots, and link() wires the
 * arrow keys by row.
 */
#include "menu/MenuLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMostTitles = 99;
// The page is designed on 576 lines; a 480-line page is the same design scaled.
constexpr double kDesignLines = 576.0;

// Rounds down to an even number: 7.9 gives 6.
int evenDown(double value)
{
    return int(std::floor(value / 2.0)) * 2;
}

// Rounds up to an even number: 28.8 gives 30.
int evenUp(double value)
{
    return int(std::ceil(value / 2.0)) * 2;
}

// Rounds to the nearest even number, halves away from zero: 9 gives 10, 8.33 gives 8.
int evenNear(double value)
{
    return int(std::lround(value / 2.0)) * 2;
}

// Square pixels of the picture as a TV shows it, per frame pixel across: a 720-wide frame fills
// a 4:3 or 16:9 screen of the frame's height.
double displayPixelsPerFramePixel(const QSize& frame, DvdAspect aspect)
{
    // On 720x576 this is 768/720, about 1.067, at 4:3 and 1024/720, about 1.422, at 16:9; on
    // 720x480 it is 640/720 and 853.3/720.
    const double shape = aspect == DvdAspect::Wide16x9 ? 16.0 / 9.0 : 4.0 / 3.0;
    return frame.height() * shape / frame.width();
}

// The whole grid of one page, before titles are put in it.
struct Grid {
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int gapX = 0;
    int gapY = 0;
    MenuRect area;
};

struct PageFrame {
    MenuRect heading;
    MenuRect navigation; // the bottom row of Previous, Play all, Next
    Grid grid;
};

// A title's cell: its picture and its name, either side by side (4:3, two columns) or the
// name under the picture (16:9, four columns). Empty when the cell is too small to be read.
struct CellParts {
    MenuRect picture;
    MenuRect label;
    bool fits = false;
};

// Holds every size derived from the frame: scale_ is the frame's lines over 576, and
// displayPerFrame_ turns frame pixels across into the square pixels a TV shows. request_ is held
// by reference, so the request must outlive the Designer.
class Designer {
public:
    Designer(const MenuLayoutRequest& request, const QSize& frame)
        : request_(request), frame_(frame), scale_(frame.height() / kDesignLines),
          displayPerFrame_(displayPixelsPerFramePixel(frame, request.aspect))
    {
        // PAL gives heading 40, label 26, line height ceil(31.2) = 32 and vertical margin 10. 480
        // lines give 33, max(20, 22) = 22, 27 and 8.
        text_.heading = int(std::lround(40 * scale_));
        text_.label = std::max(SmallestTextLines(frame), int(std::lround(26 * scale_)));
        lineHeight_ = int(std::ceil(text_.label * 1.2));
        marginX_ = 12;
        marginY_ = std::max(2, evenNear(10 * scale_));
    }

    const MenuTextSizes& text() const { return text_; }

    // PAL 4:3 with 8 titles a page: the safe area {36,30,684,546} gives a heading band down to 94,
    // a navigation band from 490, and a grid {36,106,684,478} of 2 by 4 cells, each evenDown(632 /
    // 2) = 316 by evenDown(336 / 4) = 84.
    PageFrame pageFrame(const MenuRect& safe) const
    {
        PageFrame page;
        page.heading = {safe.x0, safe.y0, safe.x1, safe.y0 + evenNear(64 * scale_)};
        page.navigation = {safe.x0, safe.y1 - evenNear(56 * scale_), safe.x1, safe.y1};
        Grid& grid = page.grid;
        grid.gapX = 16;
        grid.gapY = std::max(2, evenNear(12 * scale_));
        grid.area = {safe.x0, page.heading.y1 + grid.gapY, safe.x1, page.navigation.y0 - grid.gapY};
        grid.columns = request_.aspect == DvdAspect::Wide16x9 ? 4 : 2;
        grid.rows = (request_.titlesPerPage + grid.columns - 1) / grid.columns;
        grid.cellWidth = evenDown(double(grid.area.width() - (grid.columns - 1) * grid.gapX) / grid.columns);
        grid.cellHeight = evenDown(double(grid.area.height() - (grid.rows - 1) * grid.gapY) / grid.rows);
        return page;
    }

    // The result depends only on the cell's size, so one cell at the origin stands for all of
    // them. fits asks for a picture at least twice the smallest text, a label at least one line
    // high, and a label six label sizes wide in display pixels.
    CellParts cellParts(const MenuRect& cell) const
    {
        const double boxShape = request_.aspect == DvdAspect::Wide16x9 ? 16.0 / 9.0 : 4.0 / 3.0;
        const int smallestPicture = 2 * SmallestTextLines(frame_);
        CellParts parts;
        const MenuRect inner = {cell.x0 + marginX_, cell.y0 + marginY_, cell.x1 - marginX_, cell.y1 - marginY_};
        if (inner.width() <= 0 || inner.height() <= 0)
            return parts;
        if (request_.aspect == DvdAspect::Standard4x3) {
            const int height = evenDown(inner.height());
            // The box's display shape over the pixel ratio gives its frame width. A PAL 4:3 cell
            // of 316x84 has a 292x64 inner area, a 64-high picture evenNear(64 * 1.333 / 1.067) =
            // 80 wide, and a 200x64 label; 200 * 1.067 = 213 >= 156, so it fits.
            const int width = evenNear(height * boxShape / displayPerFrame_);
            const int top = inner.y0 + evenDown((inner.height() - height) / 2.0);
            parts.picture = {inner.x0, top, inner.x0 + width, top + height};
            parts.label = {parts.picture.x1 + marginX_, inner.y0, inner.x1, inner.y1};
            parts.fits = height >= smallestPicture && parts.label.height() >= lineHeight_
                         && parts.label.width() * displayPerFrame_ >= 6 * text_.label;
        } else {
            // The picture's height is capped by what two label lines and the gap leave, and by the
            // height that fills the inner width at 16:9. The picture is then centred across.
            const int labelBlock = 2 * lineHeight_;
            const int gap = evenNear(6 * scale_);
            const double widest = inner.width() * displayPerFrame_ / boxShape;
            const int height = evenDown(std::min<double>(inner.height() - labelBlock - gap, widest));
            const int width = evenNear(height * boxShape / displayPerFrame_);
            const int left = inner.x0 + evenDown((inner.width() - width) / 2.0);
            parts.picture = {left, inner.y0, left + width, inner.y0 + height};
            parts.label = {inner.x0, parts.picture.y1 + gap, inner.x1, inner.y1};
            parts.fits = height >= smallestPicture && parts.label.height() >= lineHeight_
                         && parts.label.width() * displayPerFrame_ >= 6 * text_.label;
        }
        return parts;
    }

    int labelLinesIn(const MenuRect& label) const { return std::min(2, label.height() / lineHeight_); }

private:
    const MenuLayoutRequest& request_;
    QSize frame_;
    double scale_;
    double displayPerFrame_;
    MenuTextSizes text_;
    int lineHeight_ = 0;
    int marginX_ = 0;
    int marginY_ = 0;
};

QString buttonText(const MenuLayoutRequest& request, int entry)
{
    const QString name = request.titleNames[entry].simplified();
    return name.isEmpty() ? QStringLiteral("Title %1").arg(entry + 1) : name;
}

// Arrow keys: left and right walk the buttons in reading order and wrap around, so every
// button can be reached with two keys; up and down go to the nearest button of the row above
// or below, and stay put at the top and the bottom.
void link(QList<MenuButton>& buttons, const QList<int>& rowOf)
{
    const qsizetype count = buttons.size();
    const auto centre = [&](qsizetype i) { return buttons[i].area.x0 + buttons[i].area.x1; };
    const auto nearestIn = [&](qsizetype from, int row) -> QString {
        qsizetype best = -1;
        for (qsizetype i = 0; i < count; ++i) {
            if (rowOf[i] != row)
                continue;
            // A tie keeps the earlier button. An empty row returns the button's own name, which is
            // how up and down stay put.
            if (best < 0 || std::abs(centre(i) - centre(from)) < std::abs(centre(best) - centre(from)))
                best = i;
        }
        return best < 0 ? buttons[from].name : buttons[best].name;
    };
    for (qsizetype i = 0; i < count; ++i) {
        MenuButton& button = buttons[i];
        // Modulo wraps the first button's left to the last; a page of one button points at itself.
        button.left = buttons[(i + count - 1) % count].name;
        button.right = buttons[(i + 1) % count].name;
        button.up = nearestIn(i, rowOf[i] - 1);
        button.down = nearestIn(i, rowOf[i] + 1);
    }
}

// Any kind other than PlayAll and Previous gets Next's name and text.
MenuButton navigationButton(MenuButtonKind kind, const MenuRect& slot, int marginY)
{
    MenuButton button;
    button.kind = kind;
    switch (kind) {
    case MenuButtonKind::PlayAll:
        button.name = QStringLiteral("playall");
        button.text = QStringLiteral("Play all");
        break;
    case MenuButtonKind::Previous:
        button.name = QStringLiteral("previous");
        button.text = QStringLiteral("Previous");
        break;
    default:
        button.name = QStringLiteral("next");
        button.text = QStringLiteral("Next");
        break;
    }
    button.area = slot;
    button.label = {slot.x0 + 12, slot.y0 + marginY, slot.x1 - 12, slot.y1 - marginY};
    return button;
}

} // namespace

int MenuPage::buttonNumber(const QString& name) const
{
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons[i].name == name)
            return int(i) + 1;
    }
    return 0;
}

int MenuLayout::titleCount() const
{
    int count = 0;
    for (const MenuPage& page : pages) {
        for (const MenuButton& button : page.buttons)
            count += button.kind == MenuButtonKind::Title ? 1 : 0;
    }
    return count;
}

int MenuLayout::pageOfEntry(int entry) const
{
    for (const MenuPage& page : pages) {
        for (const MenuButton& button : page.buttons) {
            if (button.kind == MenuButtonKind::Title && button.entry == entry)
                return page.number;
        }
    }
    return 0;
}

int MenuLayout::buttonOfEntry(int entry) const
{
    // pages[page - 1] relies on LayOutMenu numbering pages by list position from 1 and naming the
    // title's button "title<entry + 1>".
    const int page = pageOfEntry(entry);
    return page == 0 ? 0 : pages[page - 1].buttonNumber(QStringLiteral("title%1").arg(entry + 1));
}

int MostMenuButtons(DvdAspect aspect)
{
    return aspect == DvdAspect::Wide16x9 ? 18 : 36;
}

MenuRect ActionSafeArea(const QSize& frame)
{
    // Takes 5 % off each side: 720x576 gives {36,30,684,546}, and 720x480 gives {36,24,684,456}.
    return {evenUp(frame.width() * 0.05), evenUp(frame.height() * 0.05), evenDown(frame.width() * 0.95),
            evenDown(frame.height() * 0.95)};
}

int SmallestTextLines(const QSize& frame)
{
    return int(std::ceil(24.0 * frame.height() / kDesignLines));
}

MenuLayout LayOutMenu(const MenuLayoutRequest& request)
{
    // frame and safeArea are set before any refusal, so a refused layout still carries them.
    MenuLayout layout;
    layout.standard = request.standard;
    layout.aspect = request.aspect;
    const DvdFrame frame = FrameOf(request.standard);
    layout.frame = QSize(frame.width, frame.height);
    layout.safeArea = ActionSafeArea(layout.frame);

    const int titles = int(request.titleNames.size());
    if (titles == 0) {
        layout.refusal = QStringLiteral("A menu needs at least one title");
        return layout;
    }
    if (titles > kMostTitles) {
        layout.refusal = QStringLiteral("A disc holds at most %1 titles; the menu has %2").arg(kMostTitles).arg(titles);
        return layout;
    }
    if (request.titlesPerPage < 1) {
        layout.refusal = QStringLiteral("A menu page holds at least one title");
        return layout;
    }

    // Pages round up: 10 titles at 8 a page make 2 pages, the second with 2 titles.
    const int pageCount = (titles + request.titlesPerPage - 1) / request.titlesPerPage;
    const int playAll = titles >= 2 ? 1 : 0;
    // Two pages have one page turn each, since the first lacks Previous and the last lacks Next.
    const int pageTurns = pageCount > 2 ? 2 : pageCount - 1; // a middle page has both Previous and Next
    // The fullest page counts. A 16:9 menu of 40 titles at 16 a page gives 16 + 1 + 2 = 19, over
    // 18, so it is refused.
    const int mostOnAPage = std::min(titles, request.titlesPerPage) + playAll + pageTurns;
    if (mostOnAPage > MostMenuButtons(request.aspect)) {
        layout.refusal = QStringLiteral("A %1 menu page takes at most %2 buttons; %3 titles a page with the "
                                        "page's other buttons make %4")
                             .arg(NameOf(request.aspect))
                             .arg(MostMenuButtons(request.aspect))
                             .arg(request.titlesPerPage)
                             .arg(mostOnAPage);
        return layout;
    }

    const Designer designer(request, layout.frame);
    layout.text = designer.text();
    const PageFrame pageFrame = designer.pageFrame(layout.safeArea);
    const Grid& grid = pageFrame.grid;
    // A page frame that is too small leaves a zero or negative cell size; that is caught before
    // cellParts is asked.
    if (grid.cellWidth <= 0 || grid.cellHeight <= 0
        || !designer.cellParts({0, 0, grid.cellWidth, grid.cellHeight}).fits) {
        layout.refusal =
            QStringLiteral("%1 titles a page do not fit a %2 menu page legibly").arg(request.titlesPerPage).arg(NameOf(request.aspect));
        return layout;
    }
    layout.text.labelLines = designer.labelLinesIn(designer.cellParts({0, 0, grid.cellWidth, grid.cellHeight}).label);

    // Three equal slots with two gaps are centred in the band. PAL gives evenDown(616 / 3) = 204
    // wide slots starting at 38, 258 and 478.
    const int slotWidth = evenDown((pageFrame.navigation.width() - 2 * grid.gapX) / 3.0);
    const int slotsLeft =
        pageFrame.navigation.x0 + evenDown((pageFrame.navigation.width() - 3 * slotWidth - 2 * grid.gapX) / 2.0);
    // Slot 0 is Previous, 1 is Play all and 2 is Next, so Play all stays in the middle even where
    // a page turn is absent.
    const auto slot = [&](int i) {
        const int x0 = slotsLeft + i * (slotWidth + grid.gapX);
        return MenuRect{x0, pageFrame.navigation.y0, x0 + slotWidth, pageFrame.navigation.y1};
    };

    for (int number = 1; number <= pageCount; ++number) {
        MenuPage page;
        page.number = number;
        page.heading = pageFrame.heading;
        QList<int> rowOf;
        const int first = (number - 1) * request.titlesPerPage;
        const int onPage = std::min(request.titlesPerPage, titles - first);
        const int rowsUsed = (onPage + grid.columns - 1) / grid.columns;
        // A page with fewer rows is centred down the grid. Page 2 of 10 PAL 4:3 titles uses 1 of 4
        // rows, so it starts 3 * 96 / 2 = 144 lower, at 250.
        const int top = grid.area.y0 + evenDown((grid.rows - rowsUsed) * (grid.cellHeight + grid.gapY) / 2.0);
        for (int i = 0; i < onPage; ++i) {
            const int row = i / grid.columns;
            const int inRow = std::min(grid.columns, onPage - row * grid.columns);
            // A short last row is centred too: 3 titles in 2 columns put the third at 36 +
            // evenDown(332 / 2) = 202.
            const int left =
                grid.area.x0 + evenDown((grid.columns - inRow) * (grid.cellWidth + grid.gapX) / 2.0);
            const int x0 = left + (i % grid.columns) * (grid.cellWidth + grid.gapX);
            const int y0 = top + row * (grid.cellHeight + grid.gapY);
            MenuButton button;
            button.kind = MenuButtonKind::Title;
            button.entry = first + i;
            button.name = QStringLiteral("title%1").arg(first + i + 1);
            button.text = buttonText(request, first + i);
            button.area = {x0, y0, x0 + grid.cellWidth, y0 + grid.cellHeight};
            const CellParts parts = designer.cellParts(button.area);
            button.picture = parts.picture;
            button.label = parts.label;
            page.buttons << button;
            rowOf << row;
        }
        // The navigation buttons form the row after the last title row, so down from the bottom
        // titles reaches them and up leads back.
        const int navigationRow = rowsUsed;
        const int marginY = std::max(2, evenNear(10.0 * layout.frame.height() / kDesignLines));
        if (number > 1) {
            page.buttons << navigationButton(MenuButtonKind::Previous, slot(0), marginY);
            rowOf << navigationRow;
        }
        if (playAll) {
            page.buttons << navigationButton(MenuButtonKind::PlayAll, slot(1), marginY);
            rowOf << navigationRow;
        }
        if (number < pageCount) {
            page.buttons << navigationButton(MenuButtonKind::Next, slot(2), marginY);
            rowOf << navigationRow;
        }
        link(page.buttons, rowOf);
        layout.pages << page;
    }
    return layout;
}
