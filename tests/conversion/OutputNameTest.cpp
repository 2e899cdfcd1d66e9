/*
 * Tests how an output name is chosen. WithMpgExtension replaces only the extension of the last
 * path part. ProposeOutputName asks an existence check about that plain name and, if the name is
 * taken, falls back to "_" plus four letters or digits before ".mpg". RandomAlnumString supplies
 * those four characters. The existence check can be passed in, which lets tests count the paths
 * asked about without touching the disk.
 */
#include "conversion/OutputName.h"

#include "QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The shape of every suffixed fallback for /in/movie: four characters from 0-9, A-Z or a-z.
const QRegularExpression kSuffixed(QStringLiteral("^/in/movie_[0-9A-Za-z]{4}\\.mpg$"));

TEST(OutputName, ExtensionRule)
{
    // A leading dot counts as an extension, so ".hidden" becomes ".mpg". A trailing dot is an
    // empty extension, and "clip." becomes "clip.mpg".
    const std::pair<const char*, const char*> rows[] = {
        {"/in/movie.avi", "/in/movie.mpg"},
        {"/Video.d/clip", "/Video.d/clip.mpg"}, // the folder's dot is not an extension
        {"/in/a.b.avi", "/in/a.b.mpg"},         // only the last extension
        {"/in/movie.mpg", "/in/movie.mpg"},
        {"/in/.hidden", "/in/.mpg"},
        {"/in/clip.", "/in/clip.mpg"},
        {"clip", "clip.mpg"},
    };
    for (const auto& [source, target] : rows)
        EXPECT_EQ(WithMpgExtension(QString::fromUtf8(source)), QString::fromUtf8(target)) << source;
    EXPECT_EQ(WithSuffixedMpgExtension(QStringLiteral("/in/clip.mpg"), QStringLiteral("aB3x")),
              QStringLiteral("/in/clip_aB3x.mpg"));
}

TEST(OutputName, ProposedNames)
{
    QStringList asked;
    // Records each asked path; when the plain name is free, exactly one check is made.
    const auto nothingExists = [&asked](const QString& path) {
        asked << path;
        return false;
    };
    EXPECT_EQ(ProposeOutputName(QStringLiteral("/in/movie.avi"), nothingExists), QStringLiteral("/in/movie.mpg"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("/in/movie.mpg")});
    EXPECT_EQ(ProposeOutputName(QStringLiteral("/Video.d/clip"), nothingExists), QStringLiteral("/Video.d/clip.mpg"));
    EXPECT_EQ(ProposeOutputName(QStringLiteral("/in/a.b.avi"), nothingExists), QStringLiteral("/in/a.b.mpg"));

    // Only the plain name exists, so the proposal must be a suffixed one.
    const auto mpgExists = [](const QString& path) { return path == QLatin1String("/in/movie.mpg"); };
    const QString suffixed = ProposeOutputName(QStringLiteral("/in/movie.avi"), mpgExists);
    EXPECT_TRUE(kSuffixed.match(suffixed).hasMatch()) << suffixed.toStdString();

    // An ".mpg" source is its own proposed name, which exists: never proposed.
    const QString fromMpg = ProposeOutputName(QStringLiteral("/in/movie.mpg"), mpgExists);
    EXPECT_NE(fromMpg, QStringLiteral("/in/movie.mpg"));
    EXPECT_TRUE(kSuffixed.match(fromMpg).hasMatch()) << fromMpg.toStdString();
}

TEST(OutputName, OnlyAnExistingFileTakesASuffix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folderTarget = dir.filePath(QStringLiteral("folder.mpg"));
    ASSERT_TRUE(QDir().mkdir(folderTarget));
    // A directory at the target path does not count as taken, so the plain name is kept.
    EXPECT_EQ(ProposeOutputName(dir.filePath(QStringLiteral("folder.avi"))), folderTarget);

    QFile file(dir.filePath(QStringLiteral("taken.mpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString proposed = ProposeOutputName(dir.filePath(QStringLiteral("taken.avi")));
    const QRegularExpression suffixed(QLatin1Char('^') + QRegularExpression::escape(dir.filePath(QStringLiteral("taken_")))
                                      + QStringLiteral("[0-9A-Za-z]{4}\\.mpg$"));
    EXPECT_TRUE(suffixed.match(proposed).hasMatch()) << proposed.toStdString();
}

TEST(RandomAlnumString, DigitsAndLettersOnlyEachOfThem)
{
    // Zero length gives an empty string rather than failing.
    EXPECT_TRUE(RandomAlnumString(0).isEmpty());
    QSet<QChar> seen;
    QSet<QString> suffixes;
    for (int i = 0; i < 3000; ++i) {
        const QString s = RandomAlnumString(4);
        ASSERT_EQ(s.size(), 4);
        suffixes.insert(s);
        for (QChar c : s) {
            ASSERT_TRUE(c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
                << s.toStdString();
            seen.insert(c);
        }
    }
    // 12000 draws are enough to hit all 62 characters: 10 digits and 26 letters in each case.
    EXPECT_EQ(seen.size(), 62);
    // Re-seeded per call: picks in a row draw fresh suffixes.
    EXPECT_GT(suffixes.size(), 2900);
}

} // namespace
