#include "conversion/HeldNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const QByteArray& raw)
{
    struct stat status {};
    return ::lstat(raw.isEmpty() ? "/" : raw.constData(), &status) == 0;
}

// Whether Qt reads the bytes back as they are.
bool clean(const QByteArray& raw)
{
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

// The bytes of the path named: each part that is not there as Qt encodes it is the one entry
// of its folder that decodes to it.
std::optional<QByteArray> rawPathOf(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray whole = QFile::encodeName(absolute);
    if (exists(whole))
        return whole;
    QByteArray raw;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QByteArray direct = raw + '/' + QFile::encodeName(part);
        if (exists(direct)) {
            raw = direct;
            continue;
        }
        DIR* folder = ::opendir(raw.isEmpty() ? "/" : raw.constData());
        if (!folder)
            return std::nullopt;
        QByteArray found;
        int matches = 0;
        while (const dirent* entry = ::readdir(folder)) {
            const QByteArray name(entry->d_name);
            if (QFile::decodeName(name) == part) {
                found = name;
                ++matches;
            }
        }
        ::closedir(folder);
        if (matches != 1)
            return std::nullopt;
        raw += '/' + found;
    }
    return raw;
}

// A readable name for bytes that are not UTF-8: the UTF-8 sequences as they are, every other
// byte as the Latin-1 letter it most likely was.
QString readableName(const QByteArray& raw)
{
    QString name;
    qsizetype i = 0;
    while (i < raw.size()) {
        const auto byte = static_cast<unsigned char>(raw[i]);
        const qsizetype length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3
                                                                         : (byte & 0xF8) == 0xF0 ? 4 : 0;
        if (length > 0 && i + length <= raw.size()) {
            const QByteArray sequence = raw.mid(i, length);
            if (clean(sequence)) {
                name += QString::fromUtf8(sequence);
                i += length;
                continue;
            }
        }
        name += QChar(byte);
        ++i;
    }
    return name;
}

QByteArray linkTarget(const QByteArray& link)
{
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    return length > 0 ? target.left(length) : QByteArray();
}

// The link to raw: <runtime>/tamsel-names/<digest of raw>/<readable name>; empty when it cannot be made.
QString linkTo(const QByteArray& raw)
{
    const QString root = HeldNamesFolder();
    if (root.isEmpty())
        return QString();
    const QByteArray digest = QCryptographicHash::hash(raw, QCryptographicHash::Sha256).toHex().left(24);
    const QString folder = root + QLatin1Char('/') + QString::fromLatin1(digest);
    const QString link = folder + QLatin1Char('/') + readableName(raw.mid(raw.lastIndexOf('/') + 1));
    if (!QDir().mkpath(folder))
        return QString();
    const QByteArray linkBytes = QFile::encodeName(link);
    if (linkTarget(linkBytes) == raw)
        return link;
    ::unlink(linkBytes.constData());
    if (::symlink(raw.constData(), linkBytes.constData()) != 0 && linkTarget(linkBytes) != raw)
        return QString();
    return link;
}

// The bytes a path made of a link of this folder stands for; nothing for any other path.
std::optional<QByteArray> linkedRaw(const QString& path)
{
    // Most paths are no link of this folder: told without asking where the folder is (which
    // makes it).
    if (!path.contains(QLatin1String("/tamsel-names/")))
        return std::nullopt;
    const QString root = HeldNamesFolder();
    if (root.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    // <root>/<digest>/<link>[/rest]
    const QStringList parts = path.mid(root.size() + 1).split(QLatin1Char('/'));
    if (parts.size() < 2)
        return std::nullopt;
    const QByteArray target = linkTarget(QFile::encodeName(root + QLatin1Char('/') + parts[0] + QLatin1Char('/') + parts[1]));
    if (target.isEmpty())
        return std::nullopt;
    QByteArray raw = target;
    for (qsizetype i = 2; i < parts.size(); ++i)
        raw += '/' + QFile::encodeName(parts[i]);
    return raw;
}

// A name Qt can open for raw: the decoded name when it is clean; a link to the folder when only
// the folder's name is not; a link to the file when the file's own name is not.
QString reachableRaw(const QByteArray& raw)
{
    if (clean(raw))
        return QFile::decodeName(raw);
    const qsizetype slash = raw.lastIndexOf('/');
    const QByteArray folder = raw.left(slash);
    const QByteArray name = raw.mid(slash + 1);
    if (clean(name) && slash > 0) {
        const QString folderLink = reachableRaw(folder);
        return folderLink.isEmpty() ? QString() : folderLink + QLatin1Char('/') + QFile::decodeName(name);
    }
    return linkTo(raw);
}

} // namespace

QString HeldNamesFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/tamsel-names");
}

QString ReachableName(const QString& path)
{
    const std::optional<QByteArray> raw = rawPathOf(path);
    if (!raw)
        return QString();
    if (clean(*raw))
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return reachableRaw(*raw);
}

QString HeldName(const QString& path)
{
    const std::optional<QByteArray> raw = linkedRaw(path);
    return raw ? QFile::decodeName(*raw) : path;
}

QString FolderHolding(const QString& path)
{
    const std::optional<QByteArray> raw = linkedRaw(path);
    if (!raw)
        return QFileInfo(path).absolutePath();
    const QByteArray folder = raw->left(raw->lastIndexOf('/'));
    const QString reachable = reachableRaw(folder.isEmpty() ? QByteArray("/") : folder);
    return reachable.isEmpty() ? QFileInfo(path).absolutePath() : reachable;
}
