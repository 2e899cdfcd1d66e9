/*
 * Reads the burner's program and parameter template: BurnSettingsFileToRead picks the user's or
 * the program's copy of the file, ReadBurnSettings loads its bytes, ParseBurnSettings takes its
 * first two lines through takeLine, and ExpandProgramFiles fills the placeholder in the first.
 */
#include "authoring/BurnSettings.h"

#include "authoring/AuthoringPaths.h"
#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kPlaceholder = QStringLiteral("%ProgramFiles%");

// A line up to LF, without the LF and without a CR right before it; from is moved past it.
QByteArray takeLine(const QByteArray& contents, qsizetype& from)
{
    // Past the end every call gives an empty line, which is how a missing second line becomes an
    // empty template.
    if (from >= contents.size())
        return {};
    qsizetype end = contents.indexOf('\n', from);
    const qsizetype next = end < 0 ? contents.size() : end + 1;
    if (end < 0)
        end = contents.size();
    QByteArray line = contents.mid(from, end - from);
    // A CR is dropped only before an LF: for "a\r\nb" the first call gives "a" and moves from to
    // 3, the second gives "b" and moves it to 4.
    if (end < contents.size() && line.endsWith('\r'))
        line.chop(1);
    from = next;
    return line;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

} // namespace

QString ProgramFilesFolder()
{
    return QString();
}

QString ExpandProgramFiles(const QString& line, const QString& programFilesFolder)
{
    // Without "%\" or "%/" anywhere, no placeholder can be followed by a separator, so the line is
    // returned unchanged.
    if (!line.contains(QStringLiteral("%\\")) && !line.contains(QStringLiteral("%/")))
        return line;
    // An occurrence not followed by a separator is skipped and the search goes on from the next
    // character; only the first one that qualifies is replaced.
    for (qsizetype at = line.indexOf(kPlaceholder, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(kPlaceholder, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + kPlaceholder.size();
        if (after < line.size() && isSeparator(line[after])) {
            QString expanded = line;
            // The separator goes too, since programFilesFolder brings its own:
            // "%ProgramFiles%/x/burn" with "/opt/" becomes "/opt/x/burn", and with an empty folder
            // "x/burn".
            expanded.replace(at, kPlaceholder.size() + 1, programFilesFolder);
            return expanded;
        }
    }
    return line;
}

BurnSettings ParseBurnSettings(const QByteArray& contents, const QString& programFilesFolder)
{
    qsizetype from = 0;
    const QString first = QString::fromLocal8Bit(takeLine(contents, from));
    const QString second = QString::fromLocal8Bit(takeLine(contents, from));
    // Only the program line is expanded; the template is kept as read.
    return {ExpandProgramFiles(first, programFilesFolder), second};
}

QString BurnSettingsFileToRead(const QString& programFolderFile)
{
    const QString userFile = UserConfigFolder() + kBurnSettingsFileName;
    return QFileInfo::exists(userFile) ? userFile : programFolderFile;
}

void ReadBurnSettings(const QString& programFolderFile, const QString& programFilesFolder, BurnSettings& settings)
{
    const QString fileName = BurnSettingsFileToRead(programFolderFile);
    if (!QFileInfo::exists(fileName))
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray contents = file.readAll();
    // A read error is checked apart from the open, so a partly read file throws and settings keep
    // their earlier values.
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    settings = ParseBurnSettings(contents, programFilesFolder);
}
