// What spumux reads: the standard, the layers, each button with its rectangle and its four
// neighbours, names kept in both streams of a 16:9 menu, file names escaped.

#include "menu/SpumuxXml.h"

#include "QtPrinting.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// links holds up, down, left and right in that order, the same order the tests build from
// MenuButton.
struct SpumuxButton {
    QString name;
    MenuRect area;
    QStringList links;
};

// Attributes that are missing stay empty strings; wellFormed is set only after the whole document
// has been read.
struct ReadBack {
    QString format;
    QString highlight;
    QString select;
    QString force;
    QString start;
    QList<SpumuxButton> buttons;
    bool wellFormed = false;
};

// Walks every start element; if several spu elements appeared, the last would win, and buttons are
// kept in document order.
ReadBack read(const QByteArray& xml)
{
    ReadBack back;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QStringLiteral("subpictures"))
            back.format = a.value("format").toString();
        if (reader.name() == QStringLiteral("spu")) {
            back.highlight = a.value("highlight").toString();
            back.select = a.value("select").toString();
            back.force = a.value("force").toString();
            back.start = a.value("start").toString();
        }
        if (reader.name() == QStringLiteral("button")) {
            back.buttons << SpumuxButton{a.value("name").toString(),
                                         {a.value("x0").toInt(), a.value("y0").toInt(), a.value("x1").toInt(),
                                          a.value("y1").toInt()},
                                         {a.value("up").toString(), a.value("down").toString(),
                                          a.value("left").toString(), a.value("right").toString()}};
        }
    }
    // hasError() after atEnd() reports a malformed document, including one cut off before its end.
    back.wellFormed = !reader.hasError();
    return back;
}

} // namespace

TEST(SpumuxXmlTest, TheButtonsOfAPageWithTheirNeighbours)
{
    for (const TvStandard standard : {TvStandard::Pal, TvStandard::Ntsc}) {
        const MenuLayout layout = LayOutMenu({{"Beach", "Snow", "Zoo"}, standard, DvdAspect::Standard4x3});
        const MenuPage& page = layout.pages[0];
        const ReadBack back = read(SpumuxXml(page, layout.frame, standard, SubpictureShape::Full,
                                             "/work/menu-1-highlight.png", "/work/menu-1-select.png"));
        ASSERT_TRUE(back.wellFormed);
        // The format attribute is the standard's name.
        EXPECT_EQ(back.format, NameOf(standard));
        EXPECT_EQ(back.force, "yes");
        EXPECT_EQ(back.start, "00:00:00.00");
        EXPECT_EQ(back.highlight, "/work/menu-1-highlight.png");
        EXPECT_EQ(back.select, "/work/menu-1-select.png");
        ASSERT_EQ(back.buttons.size(), page.buttons.size());
        for (qsizetype i = 0; i < page.buttons.size(); ++i) {
            const MenuButton& b = page.buttons[i];
            EXPECT_EQ(back.buttons[i].name, b.name);
            EXPECT_EQ(back.buttons[i].area, b.area);
            // The four neighbour names must come back in up, down, left, right order.
            EXPECT_EQ(back.buttons[i].links, QStringList({b.up, b.down, b.left, b.right}));
        }
    }
}

TEST(SpumuxXmlTest, TheLetterboxStreamKeepsTheNamesAndSqueezesTheRectangles)
{
    const MenuLayout layout = LayOutMenu({{"Beach", "Snow", "Zoo"}, TvStandard::Pal, DvdAspect::Wide16x9});
    const MenuPage& page = layout.pages[0];
    const ReadBack wide = read(SpumuxXml(page, layout.frame, TvStandard::Pal, SubpictureShape::Full, "h.png", "s.png"));
    const ReadBack letterbox =
        read(SpumuxXml(page, layout.frame, TvStandard::Pal, SubpictureShape::Letterbox, "lh.png", "ls.png"));
    ASSERT_EQ(wide.buttons.size(), letterbox.buttons.size());
    for (qsizetype i = 0; i < wide.buttons.size(); ++i) {
        EXPECT_EQ(wide.buttons[i].name, letterbox.buttons[i].name);
        EXPECT_EQ(wide.buttons[i].links, letterbox.buttons[i].links);
        // Letterbox keeps names and neighbours but maps each rectangle through LetterboxArea on
        // the same frame.
        EXPECT_EQ(letterbox.buttons[i].area, LetterboxArea(wide.buttons[i].area, layout.frame));
    }
    EXPECT_EQ(SubpictureStream(SubpictureShape::Full), 0);
    EXPECT_EQ(SubpictureStream(SubpictureShape::Letterbox), 1);
}

TEST(SpumuxXmlTest, FileNamesAreEscaped)
{
    const MenuLayout layout = LayOutMenu({{"A"}});
    // Ampersand, quotes, angle brackets and an apostrophe: the reader unescapes entities, so
    // getting the same text back shows the writer escaped them.
    const QByteArray xml = SpumuxXml(layout.pages[0], layout.frame, TvStandard::Pal, SubpictureShape::Full,
                                     "/tmp/Tom & \"Jerry\" <1>/h.png", "/tmp/it's/s.png");
    const ReadBack back = read(xml);
    ASSERT_TRUE(back.wellFormed) << xml.toStdString();
    EXPECT_EQ(back.highlight, "/tmp/Tom & \"Jerry\" <1>/h.png");
    EXPECT_EQ(back.select, "/tmp/it's/s.png");
    EXPECT_EQ(back.buttons.size(), 1);
}
