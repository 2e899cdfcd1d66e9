/*
 * Writes the XML that spumux reads for one subpicture stream of a menu page, and maps a subpicture
 * shape to that stream's number. The button rectangles come from ButtonAreas for the same shape,
 * so the letterbox file carries the squeezed areas while names and neighbours stay the same in
 * both streams.
 */
#include "menu/SpumuxXml.h"

#include "platform/XmlText.h"

QByteArray SpumuxXml(const MenuPage& page, const QSize& frame, TvStandard standard, SubpictureShape shape,
                     const QString& highlightFile, const QString& selectFile)
{
    // Read below by each button's index, so there must be one area per button, in the page's
    // order.
    const QList<MenuRect> areas = ButtonAreas(page, frame, shape);
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // spumux needs the standard, from the file or from VIDEO_FORMAT; the file says it.
    xml += QStringLiteral("<subpictures format=\"%1\">\n").arg(NameOf(standard));
    xml += QStringLiteral("  <stream>\n");
    // The two layer file names go into attributes and are escaped; the start is fixed at zero.
    xml += QStringLiteral("    <spu force=\"yes\" start=\"00:00:00.00\" highlight=\"%1\" select=\"%2\">\n")
               .arg(XmlEscaped(highlightFile), XmlEscaped(selectFile));
    for (qsizetype i = 0; i < page.buttons.size(); ++i) {
        const MenuButton& button = page.buttons[i];
        const MenuRect& area = areas[i];
        // Every value taken from the page (the name and the four neighbours) is escaped; the
        // coordinates are plain numbers.
        xml += QStringLiteral("      <button name=\"%1\" x0=\"%2\" y0=\"%3\" x1=\"%4\" y1=\"%5\" up=\"%6\" "
                              "down=\"%7\" left=\"%8\" right=\"%9\"/>\n")
                   .arg(XmlEscaped(button.name), QString::number(area.x0), QString::number(area.y0),
                        QString::number(area.x1), QString::number(area.y1), XmlEscaped(button.up),
                        XmlEscaped(button.down), XmlEscaped(button.left), XmlEscaped(button.right));
    }
    xml += QStringLiteral("    </spu>\n  </stream>\n</subpictures>\n");
    return xml.toUtf8();
}

int SubpictureStream(SubpictureShape shape)
{
    // Only Letterbox goes to stream 1; every other shape goes to 0.
    return shape == SubpictureShape::Letterbox ? 1 : 0;
}
