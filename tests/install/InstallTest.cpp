#include "mediainfo/MediaInfoDll.h"

#include "BuildInfo.h"
#include "ScopedVariable.h"
#include "TestClips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

// The build folder, cmake and cpack come from the build (see tests/CMakeLists.txt).

namespace {

const QString kAppId = QStringLiteral(TAMSEL_APP_ID);
const QString kVersionLine = QStringLiteral("Tamsel " TAMSEL_VERSION "\n");

// What an install puts under its prefix, whichever way it is made.
const QStringList kInstalledFiles = {
    "bin/tamsel",
    "share/applications/" + kAppId + ".desktop",
    "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
    "share/metainfo/" + kAppId + ".metainfo.xml",
    "share/doc/tamsel/copyright",
};

QString readText(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of a key of a desktop entry; empty when missing.
QString desktopValue(const QString& entry, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(entry).captured(1);
}

void expectInstalledFiles(const QString& prefix)
{
    for (const QString& name : kInstalledFiles)
        EXPECT_TRUE(QFileInfo(prefix + name).isFile()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(prefix + "bin/tamsel").isExecutable());
}

// The program of the tree answers on a terminal, where no window system may be reachable at all.
void expectProgramAnswersWithoutDisplay(const QString& program)
{
    const ScopedVariable platform{"QT_QPA_PLATFORM", "xcb"};
    const ScopedVariable display{"DISPLAY", ""};
    QString output;
    EXPECT_EQ(RunProgram(program, {"--version"}, &output), 0) << output.toStdString();
    EXPECT_EQ(output, kVersionLine);
    EXPECT_EQ(RunProgram(program, {"--help"}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.startsWith("Usage: tamsel ")) << output.toStdString();
    EXPECT_TRUE(output.contains("--version")) << output.toStdString();
    // The command line needs no window system either.
    QTemporaryDir work;
    const ClipSpec oneSecond{.seconds = 1};
    const QString clip = MakeClip(work.filePath("clip.mp4"), oneSecond);
    ASSERT_EQ(RunProgram(program, {"probe", "--json", clip}, &output), 0) << output.toStdString();
    const QJsonObject probe = QJsonDocument::fromJson(output.toUtf8()).object();
    EXPECT_EQ(probe["width"].toInt(), oneSecond.width) << output.toStdString();
    EXPECT_EQ(probe["height"].toInt(), oneSecond.height) << output.toStdString();
}

// The names of the packages that hold a file matching the pattern, as dpkg -S finds them.
QSet<QString> owningPackages(const QString& pattern)
{
    QString output;
    RunProgram("dpkg", {"-S", pattern}, &output);
    QSet<QString> packages;
    for (const QString& line : output.split('\n')) {
        const qsizetype colon = line.indexOf(": /");
        if (colon > 0)
            packages.insert(line.left(colon).section(':', 0, 0)); // without ":amd64"
    }
    return packages;
}

// The package names of a Depends field, alternatives included, without their versions.
QSet<QString> dependedOn(const QString& field)
{
    QSet<QString> names;
    for (const QString& item : field.split(QRegularExpression("[,|]"), Qt::SkipEmptyParts))
        names.insert(item.trimmed().section(' ', 0, 0).section('(', 0, 0));
    return names;
}

// The libraries a program names to be loaded with it.
QStringList neededLibraries(const QString& program)
{
    QString output;
    EXPECT_EQ(RunProgram("readelf", {"--dynamic", program}, &output), 0) << output.toStdString();
    QStringList libraries;
    const QRegularExpression needed(R"(\(NEEDED\)\s+Shared library: \[(.+)\])");
    for (auto it = needed.globalMatch(output); it.hasNext();)
        libraries << it.next().captured(1);
    return libraries;
}

// Installs the build into a temporary root with prefix /usr, as `make install DESTDIR=... PREFIX=/usr`.
class Installed : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        const ScopedVariable destdir{"DESTDIR", QFile::encodeName(root_.path())};
        QString output;
        ASSERT_EQ(RunProgram(CMAKE_COMMAND, {"--install", TAMSEL_BUILD_DIR, "--prefix", "/usr"}, &output), 0)
            << output.toStdString();
    }

    QString root() const { return root_.path(); }
    QString prefix() const { return root_.path() + "/usr/"; }

private:
    QTemporaryDir root_;
};

} // namespace

TEST_F(Installed, PutsTheProgramAndItsDesktopFilesInTheirPlaces)
{
    expectInstalledFiles(prefix());

    const QString entry = readText(prefix() + "share/applications/" + kAppId + ".desktop");
    EXPECT_EQ(desktopValue(entry, "Exec"), "tamsel"); // found along PATH, wherever the prefix is
    EXPECT_EQ(desktopValue(entry, "Icon"), kAppId);
    EXPECT_EQ(desktopValue(entry, "Name"), "Tamsel");
    // The menu's second way in: several videos on one disc, in the disc window.
    EXPECT_EQ(desktopValue(entry, "Actions"), "disc;");
    const QString discAction = entry.mid(entry.indexOf("[Desktop Action disc]"));
    EXPECT_EQ(desktopValue(discAction, "Name"), "Make a disc of several videos");
    EXPECT_EQ(desktopValue(discAction, "Exec"), "tamsel --disc %F");

    QFile icon(prefix() + "share/icons/hicolor/scalable/apps/" + kAppId + ".svg");
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&icon);
    ASSERT_TRUE(svg.readNextStartElement()) << svg.errorString().toStdString();
    EXPECT_EQ(svg.name(), QStringLiteral("svg"));
    EXPECT_EQ(svg.attributes().value("viewBox"), QStringLiteral("0 0 128 128"));
    while (!svg.atEnd())
        svg.readNext();
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
}

TEST_F(Installed, DesktopEntryPassesDesktopFileValidate)
{
    QString output;
    EXPECT_EQ(RunProgram("desktop-file-validate", {prefix() + "share/applications/" + kAppId + ".desktop"}, &output),
              0);
    EXPECT_EQ(output, "") << output.toStdString(); // not even a hint
}

TEST_F(Installed, AppStreamMetadataPassesAppstreamcli)
{
    const QString metainfo = prefix() + "share/metainfo/" + kAppId + ".metainfo.xml";
    EXPECT_TRUE(readText(metainfo).contains("<release version=\"" TAMSEL_VERSION "\""));
    QString output;
    EXPECT_EQ(RunProgram("appstreamcli", {"validate", "--no-net", "--strict", metainfo}, &output), 0)
        << output.toStdString();
    // The whole tree: the metadata, its desktop entry and its icon together.
    EXPECT_EQ(RunProgram("appstreamcli", {"validate-tree", "--no-net", "--strict", root()}, &output), 0)
        << output.toStdString();
}

TEST_F(Installed, InstalledProgramAnswersVersionAndHelp)
{
    expectProgramAnswersWithoutDisplay(prefix() + "bin/tamsel");
}

namespace {

// Builds the Debian package into a temporary folder (so the build folder is left as it was) and
// unpacks it into a temporary root, as dpkg would install it.
class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work_.isValid());
        QString output;
        ASSERT_EQ(RunProgram(CPACK_COMMAND, {"--config", TAMSEL_BUILD_DIR "/CPackConfig.cmake", "-B", work_.path()},
                             &output),
                  0)
            << output.toStdString();
        const QStringList packages = QDir(work_.path()).entryList({"*.deb"}, QDir::Files);
        ASSERT_EQ(packages.size(), 1) << output.toStdString();
        package_ = work_.filePath(packages.first());
        ASSERT_EQ(RunProgram("dpkg-deb", {"-x", package_, root()}, &output), 0) << output.toStdString();
    }

    QString field(const QString& name) const
    {
        QString output;
        EXPECT_EQ(RunProgram("dpkg-deb", {"--field", package_, name}, &output), 0) << output.toStdString();
        return output.trimmed();
    }

    QString root() const { return work_.filePath("root"); }
    QString prefix() const { return root() + "/usr/"; }

private:
    QTemporaryDir work_;
    QString package_;
};

} // namespace

TEST_F(DebianPackage, DescribesItself)
{
    QString architecture;
    ASSERT_EQ(RunProgram("dpkg", {"--print-architecture"}, &architecture), 0);
    EXPECT_EQ(field("Package"), "tamsel");
    EXPECT_EQ(field("Version"), TAMSEL_VERSION);
    EXPECT_EQ(field("Architecture"), architecture.trimmed());
    EXPECT_EQ(field("Section"), "video");
    EXPECT_TRUE(QRegularExpression("^[^<>]+ <[^@ ]+@[^> ]+>$").match(field("Maintainer")).hasMatch())
        << field("Maintainer").toStdString();
    EXPECT_TRUE(field("Homepage").startsWith("https://"));
    const QString description = field("Description");
    EXPECT_TRUE(description.startsWith("turn a video file into a DVD\n")) << description.toStdString();
}

TEST_F(DebianPackage, DependsOnWhatTheProgramRunsAndLoads)
{
    const QSet<QString> depends = dependedOn(field("Depends"));
    QStringList patterns;
    for (const char* program : {"ffmpeg", "dvdauthor", "mkisofs"})
        patterns << QStringLiteral("*/bin/%1").arg(program);
    for (const QString& library : neededLibraries(prefix() + "bin/tamsel"))
        patterns << "*/" + library;
    patterns << QStringLiteral("*/") + MediaInfoDll::kLibraryName; // loaded by name when a source is probed
    patterns << "*/platforms/libqxcb.so";            // the X11 plugin of Qt
    ASSERT_GE(patterns.size(), 10); // the programs, Qt and the C++ runtime at least

    for (const QString& pattern : patterns) {
        const QSet<QString> owners = owningPackages(pattern);
        ASSERT_FALSE(owners.isEmpty()) << pattern.toStdString(); // the test machine has them all
        EXPECT_TRUE(owners.intersects(depends)) << pattern.toStdString() << " comes with "
                                                << QStringList(owners.values()).join(" or ").toStdString()
                                                << ", which Depends does not name";
    }
}

TEST_F(DebianPackage, UnpackedProgramAnswersVersionAndHelp)
{
    expectInstalledFiles(prefix());
    expectProgramAnswersWithoutDisplay(prefix() + "bin/tamsel");
}
