#include "authoring/FileSizeLabel.h"

QString FileSizeLabel(qint64 bytes)
{
    // Integer division drops remainders: 1572864 bytes gives 1, 1048575 gives 0 and so no digits.
    const qint64 megabytes = bytes / 1024 / 1024;
    const QString digits = megabytes == 0 ? QString() : QString::number(megabytes);
    return QStringLiteral("File size: ") + digits + QStringLiteral(" MB");
}
