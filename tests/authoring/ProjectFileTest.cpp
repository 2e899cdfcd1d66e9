#include "authoring/ProjectFile.h"
#include "platform/AppError.h"
#include "platform/XmlText.h"

#include "TestClips.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ProjectValues example()
{
    ProjectValues values;
    values.target = "/video/DVD";
    values.tvStandard = "PAL";
    values.aspect = "16:9";
    values.widescreen = true;
    values.pictureSize = "720x576";
    values.language = "de";
    values.source = "/video/film.mpg";
    return values;
}

QByteArray crlfLines(const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

QByteArray expectedFile(const QByteArray& dest, const QByteArray& video, const QByteArray& lang,
                        const QByteArray& vob, const QByteArray& chapters = "00:00:00.00")
{
    return crlfLines({
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<dvdauthor dest=\"" + dest + "\">",
        "<!-- DO NOT edit the 2 lines above -->",
        "<vmgm>",
        "</vmgm>",
        "<titleset>",
        " <titles>",
        video,
        "<audio format=\"ac3\" lang=\"" + lang + "\" />",
        "       <pgc>",
        "         <vob file=\"" + vob + "\" chapters=\"" + chapters + "\" />",
        "         <post>exit; </post>",
        "       </pgc>",
        "     </titles>",
        " </titleset>",
        "</dvdauthor>",
    });
}

} // namespace

TEST(ProjectFile, TheWidescreenExampleByteForByte)
{
    const QByteArray expected = expectedFile(
        "/video/DVD",
        R"(      <video format="PAL" aspect="16:9" resolution="720x576" widescreen="nopanscan" />)", "de",
        "/video/film.mpg");
    EXPECT_EQ(ProjectFileText(example()), expected);
    EXPECT_EQ(ProjectFileText(example()).count("\r\n"), 16);
}

TEST(ProjectFile, ChapterMarksGoIntoTheVobLineAlone)
{
    ProjectValues values = example();
    values.chapters = "00:00:00.00,00:05:00.00";
    const QByteArray expected = expectedFile(
        "/video/DVD",
        R"(      <video format="PAL" aspect="16:9" resolution="720x576" widescreen="nopanscan" />)", "de",
        "/video/film.mpg", "00:00:00.00,00:05:00.00");
    EXPECT_EQ(ProjectFileText(values), expected);
}

TEST(ProjectFile, FourByThreeHasNoWidescreenAttribute)
{
    ProjectValues values = example();
    values.aspect = "4:3";
    values.widescreen = false;
    const QByteArray expected = expectedFile(
        "/video/DVD", R"(      <video format="PAL" aspect="4:3" resolution="720x576" />)", "de", "/video/film.mpg");
    EXPECT_EQ(ProjectFileText(values), expected);
}

TEST(ProjectFile, NtscAndEmptyValuesGoInAsTheyAre)
{
    ProjectValues values;
    values.tvStandard = "NTSC";
    values.pictureSize = " 720x480 "; // not trimmed
    const QByteArray expected = expectedFile(
        "", R"(      <video format="NTSC" aspect="" resolution=" 720x480 " />)", "", "");
    EXPECT_EQ(ProjectFileText(values), expected);
}

TEST(ProjectFile, ValuesAreEscapedAndWrittenAsUtf8)
{
    ProjectValues values = example();
    values.target = QString::fromUtf8("/tmp/Vidéo & \"Co\" <1>/DVD");
    values.source = QString::fromUtf8("/tmp/Vidéo & \"Co\" <1>/Film 'ü'.mpg");
    values.language = "d\"e";
    const QByteArray text = ProjectFileText(values);
    const QByteArray expected = expectedFile(
        QString::fromUtf8("/tmp/Vidéo &amp; &quot;Co&quot; &lt;1&gt;/DVD").toUtf8(),
        R"(      <video format="PAL" aspect="16:9" resolution="720x576" widescreen="nopanscan" />)", "d&quot;e",
        QString::fromUtf8("/tmp/Vidéo &amp; &quot;Co&quot; &lt;1&gt;/Film &apos;ü&apos;.mpg").toUtf8());
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(text.contains("Vid\xc3\xa9o")); // é as UTF-8, as the first line declares
}

TEST(ProjectFile, EscapesEachSpecialCharacter)
{
    const QList<QPair<QString, QString>> cases = {
        {"plain", "plain"},
        {"a&b", "a&amp;b"},
        {"<tag>", "&lt;tag&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"it's", "it&apos;s"},
        {"&amp;", "&amp;amp;"}, // an entity typed by the user stays what was typed
        {"%s %d", "%s %d"},
    };
    for (const auto& [value, escaped] : cases)
        EXPECT_EQ(XmlEscaped(value), escaped) << value.toStdString();
}

TEST(ProjectFile, WritesAndOverwritesTheFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("convert.xml");
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();

    WriteProjectFile(name, example());
    QFile written(name);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), ProjectFileText(example()));
}

TEST(ProjectFile, AFileThatCannotBeCreatedIsAnError)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("missing folder/convert.xml");
    try {
        WriteProjectFile(name, example());
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().startsWith("Cannot create file \"" + name + "\".")) << error.what();
    }
}
