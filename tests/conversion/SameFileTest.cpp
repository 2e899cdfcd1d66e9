/*
 * IsSameFile is expected to compare the files that two paths lead to, not the path text. Doubled
 * slashes, "." and ".." segments, a symlink to the file or to its folder, and a hard link all
 * count as the same file. A twin with identical bytes, a path that does not exist yet and an empty
 * path do not. Every row is checked in both argument orders.
 */
#include "conversion/SameFile.h"

#include "QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(SameFile, ComparesTheFilesNotTheirNames)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString dir = work.path();
    const QString source = dir + "/src.mp4";
    const QString twin = dir + "/twin.mp4";
    for (const QString& name : {source, twin}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the same bytes");
    }
    ASSERT_TRUE(QDir(dir).mkdir("sub"));
    ASSERT_TRUE(QFile::link(source, dir + "/symlink.mp4"));
    ASSERT_TRUE(QFile::link(dir, dir + "/folder-link"));
    // QFile::link makes symbolic links, so the hard link is made with POSIX link().
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(dir + "/hardlink.mp4").constData()), 0);

    const std::pair<QString, bool> rows[] = {
        {source, true},
        {dir + "//src.mp4", true},
        {dir + "/./src.mp4", true},
        {dir + "/sub/../src.mp4", true},
        {dir + "/symlink.mp4", true},
        {dir + "/folder-link/src.mp4", true},
        {dir + "/hardlink.mp4", true},
        {twin, false},                  // same contents, another file
        {dir + "/src.mpg", false},      // not there yet
        {dir + "/sub/src.mp4", false},
        {QString(), false},
    };
    for (const auto& [target, same] : rows) {
        EXPECT_EQ(IsSameFile(source, target), same) << target.toStdString();
        EXPECT_EQ(IsSameFile(target, source), same) << target.toStdString();
    }
}
