#include "menu/ShapedText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QStringView>
#include <QTextLayout>
#include <optional>

namespace {

// Glyph 0 of every font is its "missing" glyph, the box.
constexpr quint32 kMissingGlyph = 0;

// A text laid out in one line or in lines of a width, as the painter's font fallback shapes it.
class Layout {
public:
    Layout(const QString& text, const QFont& font, Qt::LayoutDirection direction, std::optional<double> width)
        : layout_(text, font)
    {
        QTextOption option;
        option.setTextDirection(direction);
        // Every line starts at x 0 whatever its direction: the caller places it.
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(width ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout_.setTextOption(option);
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        while (true) {
            QTextLine line = layout_.createLine();
            if (!line.isValid())
                break;
            if (width)
                line.setLineWidth(*width);
        }
        layout_.endLayout();
    }

    const QTextLayout& layout() const { return layout_; }

    bool holdsMissingGlyph() const
    {
        for (const QGlyphRun& run : layout_.glyphRuns()) {
            if (run.glyphIndexes().contains(kMissingGlyph))
                return true;
        }
        return false;
    }

private:
    QTextLayout layout_;
};

// Characters no font is asked for: they steer the layout and are drawn by none.
bool isInvisible(char32_t c)
{
    if (QChar::isSpace(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return true;
    default:
        break;
    }
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); // variation selectors
}

// Whether any installed font holds the character, as the layout's fallback finds it. Asked of
// each character once per font: a subtitle file has thousands of cues in a few hundred letters.
bool fontsHold(char32_t c, const QFont& font)
{
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QString key = font.key() + QLatin1Char('|') + QString::number(c);
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = known.constFind(key); found != known.constEnd())
            return *found;
    }
    const bool held = !Layout(QString::fromUcs4(&c, 1), font, Qt::LeftToRight, std::nullopt).holdsMissingGlyph();
    const QMutexLocker lock(&mutex);
    known.insert(key, held);
    return held;
}

QString codeText(char32_t c)
{
    return QStringLiteral("U+") + QString::number(quint32(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace

QStringList UndrawableCharacters(const QString& text, const QFont& font)
{
    QStringList missing;
    // Most text is drawn whole by the fonts there are: one layout tells.
    if (!Layout(text, font, TextDirection(text), std::nullopt).holdsMissingGlyph())
        return missing;
    for (const char32_t c : text.toUcs4()) {
        if (isInvisible(c) || fontsHold(c, font))
            continue;
        const QString code = codeText(c);
        if (!missing.contains(code))
            missing << code;
    }
    return missing;
}

QString DrawableText(const QString& text, const QFont& font)
{
    if (UndrawableCharacters(text, font).isEmpty())
        return text;
    QList<char32_t> kept;
    for (const char32_t c : text.toUcs4()) {
        if (isInvisible(c) || fontsHold(c, font))
            kept << c;
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

QString UndrawableNote(const QString& what, const QStringList& characters)
{
    if (characters.isEmpty())
        return QString();
    return QStringLiteral("%1: no installed font holds %2; left out").arg(what, characters.join(QStringLiteral(", ")));
}

Qt::LayoutDirection TextDirection(const QString& text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

ShapedLine ShapeLine(const QString& line, const QFont& font, Qt::LayoutDirection direction)
{
    ShapedLine shaped;
    const Layout layout(line, font, direction, std::nullopt);
    if (layout.layout().lineCount() == 0)
        return shaped;
    const QTextLine textLine = layout.layout().lineAt(0);
    shaped.width = textLine.naturalTextWidth();
    // Glyph positions stand on the line's baseline, below its top by the ascent.
    const QPointF baseline(textLine.x(), textLine.y() + textLine.ascent());
    for (const QGlyphRun& run : textLine.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            QPainterPath glyph = raw.pathForGlyph(glyphs[i]);
            glyph.translate(positions[i] - baseline);
            shaped.path.addPath(glyph);
        }
    }
    return shaped;
}

QStringList BrokenLines(const QString& text, const QFont& font, double width)
{
    QStringList lines;
    const Layout layout(text, font, TextDirection(text), width);
    for (int i = 0; i < layout.layout().lineCount(); ++i) {
        const QTextLine line = layout.layout().lineAt(i);
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        if (!part.isEmpty())
            lines << part;
    }
    return lines;
}

QStringList FittedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    if (maxLines < 1)
        return {};
    const Layout layout(text, font, TextDirection(text), width);
    QStringList lines;
    for (int i = 0; i < layout.layout().lineCount(); ++i) {
        const QTextLine line = layout.layout().lineAt(i);
        if (int(lines.size()) == maxLines - 1 && i < layout.layout().lineCount() - 1) {
            // The rest of the text in the last line, shortened in its middle.
            const QString rest = text.mid(line.textStart()).trimmed();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideMiddle, width);
            break;
        }
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        if (!part.isEmpty())
            lines << part;
    }
    return lines;
}
