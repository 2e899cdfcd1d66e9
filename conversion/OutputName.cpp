/*
 * Builds the ".mpg" target name for a source. withExtension cuts the file name at the extension
 * that extensionStart finds, and both public renamers go through it. ProposeOutputName tries the
 * plain name first and adds a random four-character suffix only when the given test finds that
 * name taken.
 */
#include "conversion/OutputName.h"

#include <QFileInfo>
#include <chrono>
#include <random>

namespace {

// Where the extension starts, or -1 when the file name (after the last "/") has no ".".
qsizetype extensionStart(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "/a.b/c" gives -1, so ".mpg" is appended
    // and the folder name is kept whole.
    return dot > path.lastIndexOf(QLatin1Char('/')) ? dot : -1;
}

QString withExtension(const QString& path, const QString& extension)
{
    const qsizetype start = extensionStart(path);
    return (start >= 0 ? path.left(start) : path) + extension;
}

} // namespace

QString WithMpgExtension(const QString& path)
{
    return withExtension(path, QStringLiteral(".mpg"));
}

QString WithSuffixedMpgExtension(const QString& path, const QString& suffix)
{
    return withExtension(path, QLatin1Char('_') + suffix + QStringLiteral(".mpg"));
}

QString RandomAlnumString(int n)
{
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    // Codes 0 to 122 are drawn and only those of digits and letters are kept, 62 of the 123, so
    // each kept character is equally likely.
    std::uniform_int_distribution<int> code(0, 122);
    QString text;
    while (text.size() < n) {
        const int c = code(generator);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            text += QChar(c);
    }
    return text;
}

bool IsExistingFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString ProposeOutputName(const QString& source, const std::function<bool(const QString&)>& fileExists)
{
    const QString target = WithMpgExtension(source);
    if (!fileExists(target))
        return target;
    // The suffix replaces the ".mpg" of target itself: "clip.avi" gives "clip.mpg", then
    // "clip_Ab3x.mpg".
    return WithSuffixedMpgExtension(target, RandomAlnumString(4));
}
