/*
 * Escapes the five XML special characters one UTF-16 unit at a time and copies every other unit
 * unchanged. The reserve fits text with nothing to escape; each entity grows the result beyond it.
 */
#include "platform/XmlText.h"

QString XmlEscaped(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '"': escaped += QStringLiteral("&quot;"); break;
        case '\'': escaped += QStringLiteral("&apos;"); break;
        default: escaped += c; break;
        }
    }
    return escaped;
}
