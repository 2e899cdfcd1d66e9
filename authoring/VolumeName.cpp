#include "authoring/VolumeName.h"

#include <QFileInfo>

namespace {

constexpr qsizetype kMaxVolumeNameLength = 32;

} // namespace

QString VolumeName(const QString& titleFile)
{
    QString name;
    bool hasLetterOrDigit = false;
    // By code point, so that a character outside the basic plane becomes one "_", not two.
    for (const char32_t c : QFileInfo(titleFile).completeBaseName().toUcs4()) {
        if (name.size() == kMaxVolumeNameLength)
            break;
        if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) {
            name += QChar(c);
            hasLetterOrDigit = true;
        } else if (c >= U'a' && c <= U'z') {
            name += QChar(c - U'a' + U'A');
            hasLetterOrDigit = true;
        } else {
            name += QLatin1Char('_');
        }
    }
    return hasLetterOrDigit ? name : QStringLiteral("DVD");
}
