/*
 * Checks how the program for a file name or URL scheme is found, and how the program is taken from
 * a command line. Lookups that depend on desktop entries and default choices run in a child
 * process. Each case builds a temporary XdgTestTree with stub scripts, entries and defaults, then
 * has tree.runChild run the disabled AssociatedProgramChild test. That test receives the name or
 * scheme and an answer file through environment variables, and writes its result to the file. The
 * parent reads the file and compares it, with "@" replaced by the tree's root.
 */
#include "platform/AssociatedProgram.h"

#include "QtPrinting.h"
#include "ScopedVariable.h"
#include "XdgTestTree.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Place = XdgTestTree::Place;

// How the parent hands the child the name to look up and the file for the answer.
const char* const kNameVariable = "TAMSEL_LOOKUP_NAME";
const char* const kAnswerVariable = "TAMSEL_LOOKUP_ANSWER";
// Set instead of the name: the URL scheme whose handler is looked up.
const char* const kSchemeVariable = "TAMSEL_LOOKUP_SCHEME";

} // namespace

// The lookup as a child process sees it in a tree of its own (see XdgTestTree).
TEST(AssociatedProgramChild, DISABLED_Answer)
{
    // An empty answer path means the child test was not started by runChild, so it skips instead
    // of failing when disabled tests are run directly.
    const QString answerFile = qEnvironmentVariable(kAnswerVariable);
    if (answerFile.isEmpty())
        GTEST_SKIP() << "started by the lookup tests in a tree of their own";
    // qEnvironmentVariableIsSet is true even for an empty value, so an empty scheme still selects
    // FindSchemeHandler and the name variable is ignored.
    const QString answer = qEnvironmentVariableIsSet(kSchemeVariable)
                               ? FindSchemeHandler(qEnvironmentVariable(kSchemeVariable))
                               : FindAssociatedProgram(qEnvironmentVariable(kNameVariable));
    QFile file(answerFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The answer is written with no trailing newline, so the parent compares the whole file as is,
    // and an empty file stands for "nothing found".
    file.write(answer.toUtf8());
}

// Quoted words keep their blanks and backslash-escaped quotes, and absolute paths come back even
// though they don't exist. Only a bare word is looked up along PATH. For example
// "tamsel-bare-player %f" becomes bin's script, while an unknown bare name, an unclosed quote, or
// an empty or blank line give an empty string.
TEST(ProgramOfCommandLine, TakesTheFirstWordOfTheCommandLine)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    ASSERT_TRUE(XdgTestTree::writeScript(bin.filePath("tamsel-bare-player"), "#!/bin/sh\n"));
    // PATH holds only bin and a folder that doesn't exist, so a bare name can resolve nowhere but
    // bin.
    const ScopedVariable path("PATH", QFile::encodeName(bin.path() + ":/nonexistent"));

    const struct {
        QString commandLine;
        QString program;
    } cases[] = {
        {"\"/opt/my players/play it\" %U", "/opt/my players/play it"},
        {"\"/opt/my players/play it\" --fullscreen %f", "/opt/my players/play it"},
        {"/usr/bin/player --title=%c %F", "/usr/bin/player"},
        {"\"/opt/a \\\"quoted\\\" folder/player\" %u", "/opt/a \"quoted\" folder/player"},
        {"tamsel-bare-player %f", bin.filePath("tamsel-bare-player")},
        {"tamsel-no-such-player %f", ""},
        {"\"/opt/unclosed quote %f", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramOfCommandLine(c.commandLine), c.program) << c.commandLine.toStdString();
}

// Runs in this process without a tree: the expected answer for an empty name is empty, whatever is
// installed.
TEST(FindAssociatedProgram, AnEmptyNameHasNothingOnRecord)
{
    EXPECT_EQ(FindAssociatedProgram(QString()), QString());
}

namespace {

// One desktop entry to write into the tree: where it lives, its file id, its Exec line and the
// MIME types it claims.
struct Entry {
    Place place;
    QString id;
    QString exec; // "@" stands for the tree's root
    QStringList mimeTypes;
};

// One default choice for a MIME type at one place. Its ids are tried in list order, so a missing
// first id falls through to the next.
struct Default {
    Place place;
    QString mimeType;
    QStringList ids;
};

// name becomes the gtest parameter name, so it must hold only letters, digits and underscores.
struct LookupCase {
    const char* name;
    QList<Entry> entries;
    QList<Default> defaults;
    QString fileName; // "@" stands for the tree's root
    QString program;  // likewise
};

// Both players claim video/mpeg, so which one wins depends only on the defaults a case adds.
const Entry kUserPlayer{Place::User, "user-player.desktop", "@/bin/user-player %U", {"video/mpeg"}};
const Entry kSystemPlayer{Place::System, "system-player.desktop", "@/bin/system-player %f", {"video/mpeg"}};

// The precedence is user default, then system default, then any entry claiming the type. Ids
// naming no entry are skipped. The type comes from the extension of the file's own name,
// case-insensitively: ".MPG" matches, while the dot in "my.videos" does not count. ".mkv", a
// trailing dot or no extension find nothing.
const LookupCase kLookupCases[] = {
    {"UserChoiceWinsOverSystemChoice",
     {kUserPlayer, kSystemPlayer},
     {{Place::System, "video/mpeg", {"system-player.desktop"}}, {Place::User, "video/mpeg", {"user-player.desktop"}}},
     "@/film.mpg",
     "@/bin/user-player"},
    {"SystemChoiceWinsOverPlainAssociations",
     {kUserPlayer, kSystemPlayer},
     {{Place::System, "video/mpeg", {"system-player.desktop"}}},
     "@/film.mpg",
     "@/bin/system-player"},
    {"AssociationFromTheCacheWithoutAnyChoice", {kSystemPlayer}, {}, "@/film.mpg", "@/bin/system-player"},
    {"MissingUserChoiceGivesWayToSystemChoice",
     {kSystemPlayer},
     {{Place::User, "video/mpeg", {"gone.desktop"}}, {Place::System, "video/mpeg", {"system-player.desktop"}}},
     "@/film.mpg",
     "@/bin/system-player"},
    {"MissingChoiceGivesWayToTheNextInItsList",
     {kUserPlayer, kSystemPlayer},
     {{Place::User, "video/mpeg", {"gone.desktop", "user-player.desktop"}},
      {Place::System, "video/mpeg", {"system-player.desktop"}}},
     "@/film.mpg",
     "@/bin/user-player"},
    {"QuotedPathWithBlanksAndUriList",
     {{Place::User, "quoted.desktop", "\"@/my players/play it\" %U", {"video/mpeg"}}},
     {{Place::User, "video/mpeg", {"quoted.desktop"}}},
     "@/film.mpg",
     "@/my players/play it"},
    {"QuotedPathWithBlanksOptionsAndFile",
     {{Place::System, "quoted.desktop", "\"@/my players/play it\" --fullscreen %f", {"video/mpeg"}}},
     {},
     "@/film.mpg",
     "@/my players/play it"},
    {"BareNameFoundAlongPath",
     {{Place::User, "bare.desktop", "tamsel-bare-player --fs %f", {"video/mpeg"}}},
     {{Place::User, "video/mpeg", {"bare.desktop"}}},
     "@/film.mpg",
     "@/bin/tamsel-bare-player"},
    {"BareNameMissingFromPath",
     {{Place::User, "lost.desktop", "tamsel-lost-player %f", {"video/mpeg"}}},
     {{Place::User, "video/mpeg", {"lost.desktop"}}},
     "@/film.mpg",
     ""},
    {"NothingOnRecordForTheType", {kUserPlayer}, {}, "@/film.mkv", ""},
    {"NameEndingInADot", {kUserPlayer}, {}, "@/film.", ""},
    {"NameWithoutExtension", {kUserPlayer}, {}, "@/film", ""},
    {"TypeComesFromTheFilesOwnName", {kUserPlayer}, {}, "@/my.videos/the film.MPG", "@/bin/user-player"},
};

// gtest prints parameters in failure messages, and printing just the name keeps those short.
void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

class FindAssociatedProgramInTree : public ::testing::TestWithParam<LookupCase> {};

} // namespace

TEST_P(FindAssociatedProgramInTree, Answers)
{
    const LookupCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    XdgTestTree tree(folder.path());
    // text is taken by value, so replace acts on a copy. Every "@" is replaced: "@/bin/user-player
    // %U" becomes "<root>/bin/user-player %U".
    const auto rooted = [&](QString text) { return text.replace(QLatin1Char('@'), tree.root()); };
    // Every case gets all four stub scripts, so only a name never written here, such as
    // tamsel-lost-player, can be missing.
    for (const char* player : {"bin/user-player", "bin/system-player", "bin/tamsel-bare-player", "my players/play it"})
        ASSERT_TRUE(XdgTestTree::writeScript(tree.root() + "/" + player, "#!/bin/sh\n"));
    for (const Entry& entry : c.entries)
        tree.addEntry(entry.place, entry.id, rooted(entry.exec), entry.mimeTypes);
    for (const Default& choice : c.defaults)
        tree.setDefault(choice.place, choice.mimeType, choice.ids);

    const QString answerFile = tree.root() + "/answer.txt";
    QString output;
    // A nonzero exit of the child fails at once, showing its captured output, before the answer
    // file is read.
    ASSERT_EQ(tree.runChild("AssociatedProgramChild.DISABLED_Answer",
                            {{kNameVariable, rooted(c.fileName)}, {kAnswerVariable, answerFile}}, &output),
              0)
        << output.toStdString();
    QFile answer(answerFile);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly)) << output.toStdString();
    EXPECT_EQ(QString::fromUtf8(answer.readAll()), rooted(c.program));
}

// The fourth argument names each instance after its case, for example
// Lookups/FindAssociatedProgramInTree.Answers/UserChoiceWinsOverSystemChoice.
INSTANTIATE_TEST_SUITE_P(Lookups, FindAssociatedProgramInTree, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// Only the scheme "dvd" is claimed, through the type "x-scheme-handler/dvd". So "bluray", a value
// with slashes or dots, and an empty scheme all expect an empty answer, even with the handler
// present.
TEST(FindSchemeHandler, AnswersTheHandlerOnRecordForTheScheme)
{
    const struct {
        const char* name;
        bool handlerOnRecord;
        QString scheme;
        QString program; // "@" stands for the tree's root
    } cases[] = {
        {"handler on record", true, "dvd", "@/my players/dvd player"},
        {"another scheme", true, "bluray", ""},
        {"nothing on record", false, "dvd", ""},
        {"not a scheme name", true, "dvd/../x", ""},
        {"empty", true, "", ""},
    };
    for (const auto& c : cases) {
        // A fresh tree per case, so an entry added for one case can't leak into the next.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        XdgTestTree tree(folder.path());
        ASSERT_TRUE(XdgTestTree::writeScript(tree.root() + "/my players/dvd player", "#!/bin/sh\n"));
        if (c.handlerOnRecord) {
            // The Exec path is quoted because it contains a blank. The expected answer is that
            // path without the quotes.
            tree.addEntry(Place::System, "dvd-player.desktop", "\"" + tree.root() + "/my players/dvd player\" %U",
                          {"x-scheme-handler/dvd"});
        }
        const QString answerFile = tree.root() + "/answer.txt";
        QString output;
        ASSERT_EQ(tree.runChild("AssociatedProgramChild.DISABLED_Answer",
                                {{kSchemeVariable, c.scheme}, {kAnswerVariable, answerFile}}, &output),
                  0)
            << c.name << ": " << output.toStdString();
        QFile answer(answerFile);
        ASSERT_TRUE(answer.open(QIODevice::ReadOnly)) << c.name << ": " << output.toStdString();
        // c is const, so the program is copied before "@" is replaced.
        EXPECT_EQ(QString::fromUtf8(answer.readAll()), QString(c.program).replace('@', tree.root())) << c.name;
    }
}
