/*
 * Tests reading the burner settings, whose first line names the program and whose second holds its
 * parameter template, and turning that template into arguments. ParseBurnSettings works on raw
 * bytes plus a Program Files folder. ReadBurnSettings chooses between the per-user file and the
 * one given beside the program, and throws AppError when a file exists but cannot be read.
 * SplitShellWords and BurnerArguments then turn the parameter line into argument words with the
 * image name put in. ScopedVariable points the user configuration into a temporary folder for the
 * tests that read files.
 */
#include "authoring/AuthoringPaths.h"
#include "authoring/BurnerArguments.h"
#include "authoring/BurnSettings.h"
#include "authoring/ShellWords.h"
#include "platform/AppError.h"

#include "ScopedVariable.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BurnSettings, ReadsTheFirstTwoLines)
{
    struct Case {
        const char* name;
        QByteArray contents;
        QString program;
        QString params;
    };
    // Given with its trailing backslash. The expected names show that the placeholder, together
    // with the one separator after it, is replaced by this folder, in any letter case and only at
    // its first occurrence; %ProgramFiles%/burner/burn gives C:\Program Files\burner/burn.
    const QString dir = "C:\\Program Files\\";
    const QList<Case> cases = {
        {"the example", "%ProgramFiles%\\Burner\\burner.exe\r\n-burn \"%s\"\r\n", "C:\\Program Files\\Burner\\burner.exe",
         "-burn \"%s\""},
        {"LF endings, later lines ignored", "/usr/bin/burn\n-v %s\nthird\nfourth\n", "/usr/bin/burn", "-v %s"},
        {"one line only", "/usr/bin/burn\n", "/usr/bin/burn", ""},
        {"one line without its end", "/usr/bin/burn", "/usr/bin/burn", ""},
        {"empty file", "", "", ""},
        {"empty first line", "\n-burn %s\n", "", "-burn %s"},
        {"a lone CR stays in the line", "a\rb\nc\r\n", "a\rb", "c"},
        {"blanks are kept", "  burn  \n  %s  \n", "  burn  ", "  %s  "},
        {"other letter case", "%programfiles%\\Burner\\burner.exe\n", "C:\\Program Files\\Burner\\burner.exe", ""},
        {"placeholder twice: the first only", "%ProgramFiles%\\a;%ProgramFiles%\\b\n",
         "C:\\Program Files\\a;%ProgramFiles%\\b", ""},
        {"another variable is left alone", "%SystemRoot%\\burn.exe\n", "%SystemRoot%\\burn.exe", ""},
        {"no backslash after the placeholder", "%ProgramFiles%Burner\\burner.exe\n",
         "%ProgramFiles%Burner\\burner.exe", ""},
        {"a slash serves as well", "%ProgramFiles%/burner/burn\n", "C:\\Program Files\\burner/burn", ""},
        {"another variable with a slash", "%SystemRoot%/burn\n", "%SystemRoot%/burn", ""},
        {"8-bit text of the system", "/opt/br\xc3\xbcnner\n", QString::fromUtf8("/opt/brünner"), ""},
    };
    // Only CRLF and LF end a line, so a lone CR stays. Blanks are not trimmed, a missing second
    // line gives empty params, and lines after the second are ignored. The last case expects its
    // bytes decoded as UTF-8.
    for (const Case& c : cases) {
        const BurnSettings settings = ParseBurnSettings(c.contents, dir);
        EXPECT_EQ(settings.program, c.program) << c.name;
        EXPECT_EQ(settings.params, c.params) << c.name;
    }
}

TEST(BurnSettings, TheMissingProgramFilesFolderLeavesARelativeName)
{
    // ProgramFilesFolder is expected empty where these tests run. The placeholder and its
    // backslash are then dropped, leaving a relative name.
    EXPECT_EQ(ProgramFilesFolder(), QString());
    EXPECT_EQ(ParseBurnSettings("%ProgramFiles%\\Burner\\burner.exe\n", ProgramFilesFolder()).program,
              "Burner\\burner.exe");
}

TEST(BurnSettings, ReadingAFile)
{
    QTemporaryDir dir;
    // XDG_CONFIG_HOME points into the temporary folder, so no real user file can be picked up.
    const ScopedVariable config{"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config"))};
    const QString name = dir.filePath("burniso.txt");
    BurnSettings settings{"earlier", "earlier %s"};

    ReadBurnSettings(name, QString(), settings); // no file: what was read before stays
    EXPECT_EQ(settings.program, "earlier");
    EXPECT_EQ(settings.params, "earlier %s");

    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/usr/bin/burner\n--dev=/dev/sr0 \"%s\"\n");
    file.close();
    ReadBurnSettings(name, QString(), settings);
    EXPECT_EQ(settings.program, "/usr/bin/burner");
    EXPECT_EQ(settings.params, "--dev=/dev/sr0 \"%s\"");

    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(QDir().mkdir(name)); // exists, but cannot be read as a file
    // The throw leaves the settings as they were: the program read before is still there.
    EXPECT_THROW(ReadBurnSettings(name, QString(), settings), AppError);
    EXPECT_EQ(settings.program, "/usr/bin/burner");
}

TEST(BurnSettings, TheUsersOwnFileComesBeforeTheOneBesideTheProgram)
{
    QTemporaryDir dir;
    const ScopedVariable config{"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config"))};
    // The user file sits at <config>/Tamsel/burniso.txt, with the same file name as the one beside
    // the program.
    const QString userFile = dir.filePath("config/Tamsel/burniso.txt");
    const QString programFile = dir.filePath("burniso.txt");
    EXPECT_EQ(UserConfigFolder(), dir.filePath("config/Tamsel/"));

    BurnSettings settings;
    ReadBurnSettings(programFile, QString(), settings); // neither file: nothing read
    EXPECT_EQ(settings.program, "");

    WriteFile(programFile, "/opt/beside/burn\n%s\n");
    // With only the program's file present, that file is the one chosen.
    EXPECT_EQ(BurnSettingsFileToRead(programFile), programFile);
    ReadBurnSettings(programFile, QString(), settings);
    EXPECT_EQ(settings.program, "/opt/beside/burn");

    ASSERT_TRUE(QDir().mkpath(dir.filePath("config/Tamsel")));
    WriteFile(userFile, "/home/user/burn\n-v \"%s\"\n");
    // Once the user's file exists it wins, even though the program's file is still there.
    EXPECT_EQ(BurnSettingsFileToRead(programFile), userFile);
    ReadBurnSettings(programFile, QString(), settings);
    EXPECT_EQ(settings.program, "/home/user/burn");
    EXPECT_EQ(settings.params, "-v \"%s\"");

    // Without XDG_CONFIG_HOME the folder is the one under the home folder.
    const ScopedVariable home{"HOME", QFile::encodeName(dir.filePath("home"))};
    // HOME was set first, so unsetting XDG_CONFIG_HOME falls back to HOME/.config.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserConfigFolder(), dir.filePath("home/.config/Tamsel/"));
}

TEST(ShellWords, SplitsAsAShellWouldWithoutExpanding)
{
    const QList<QPair<QString, QStringList>> cases = {
        {"", {}},
        {"   ", {}},
        {"-burn /x.iso", {"-burn", "/x.iso"}},
        {"  a \t b\nc  ", {"a", "b", "c"}},
        {"-burn \"/a b/x.iso\"", {"-burn", "/a b/x.iso"}},
        {"'single $HOME \\n' next", {"single $HOME \\n", "next"}},
        {"\"dq \\\" \\\\ \\$ \\a\"", {"dq \" \\ $ \\a"}},
        {"a\\ b c\\\\d", {"a b", "c\\d"}},
        {"pre\"fix mid\"post", {"prefix midpost"}},
        {"\"\" ''", {"", ""}},
        {"$HOME ~ *.iso `x` ; | &", {"$HOME", "~", "*.iso", "`x`", ";", "|", "&"}},
        {"line\\\ncontinued", {"linecontinued"}},
        {"ends with \\", {"ends", "with", "\\"}},
        {QString::fromUtf8("brünner «x»"), {QString::fromUtf8("brünner"), QString::fromUtf8("«x»")}},
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(SplitShellWords(text), words) << text.toStdString();
}

TEST(ShellWords, AnUnterminatedQuoteIsAnError)
{
    // Each text leaves a quote open; in the third, the backslash escapes what would have closed
    // it.
    for (const QString& text : {QString("-burn \"%s"), QString("it's"), QString("\"a\\\"")})
        EXPECT_THROW(SplitShellWords(text), AppError) << text.toStdString();
}

TEST(BurnerArguments, FillTheImageNameIntoItsWord)
{
    const QString image = "/v/DVD/tamsel.iso";
    const QString odd = QString::fromUtf8("/v/a \"b\" & 'ü'/DVD/tamsel.iso");
    struct Case {
        QString params;
        QString image;
        QStringList arguments;
    };
    // %s is filled in after splitting and inside its own word, so a name with blanks or quotes
    // stays one argument. %% becomes one %, and a template without %s passes no image at all.
    const QList<Case> cases = {
        {"-burn \"%s\"", image, {"-burn", image}},
        {"-burn %s", odd, {"-burn", odd}}, // blanks and quotes in the name never split it
        {"-burn \"%s\"", odd, {"-burn", odd}},
        {"--image=%s --eject", image, {"--image=" + image, "--eject"}},
        {"no placeholder", image, {"no", "placeholder"}},
        {"", image, {}},
        {"100%% '%%s'", image, {"100%", "%s"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BurnerArguments(c.params, c.image), c.arguments) << c.params.toStdString();
}

TEST(BurnerArguments, ATemplateAskingForMoreThanTheNameFails)
{
    // Two %s, any other conversion, a lone % at the end and an unterminated quote each throw
    // AppError.
    for (const QString& params : {QString("%s %s"), QString("%d"), QString("-speed %d %s"), QString("50%"),
                                  QString("\"%s")})
        EXPECT_THROW(BurnerArguments(params, "/x/tamsel.iso"), AppError) << params.toStdString();
}
