// `tamsel check` on discs authored here by hand with dvdauthor: good ones pass, each faulty one
// is reported with its fault, a disc that makes libdvdnav abort is a fault and not a crash.

#include "TestFiles.h"
#include "check/DiscCheck.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A rectangle whose corners are both inclusive: the drawing loop runs from x0 to x1 and from y0 to
// y1.
struct Rect {
    int x0, y0, x1, y1;
};
// Each button box covers columns 100 to 299, 200 pixels wide, and 60 rows: rows 100 to 159 for the
// first and 200 to 259 for the second.
const QList<Rect> kButtons = {{100, 100, 299, 159}, {100, 200, 299, 259}};

// A button layer of the page's size: the buttons in one opaque colour, the rest transparent.
QString writeLayer(const QString& path, QRgb colour)
{
    // 720x576 is the PAL page size, the same as the menu clip the layer is laid over.
    QImage image(720, 576, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const Rect& r : kButtons) {
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x)
                image.setPixel(x, y, colour);
        }
    }
    // EXPECT rather than ASSERT: gtest's ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(image.save(path));
    return path;
}

// Runs a tool and waits for it. Standard input and output can come from and go to files, and
// messages collects standard error followed by whatever standard output was not sent to a file.
int run(const QString& program, const QStringList& arguments, const QString& input = QString(),
        const QString& output = QString(), QString* messages = nullptr)
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Every tool started here sees VIDEO_FORMAT=PAL, which matches the PAL clips and the
    // format="PAL" in the subpicture XML.
    environment.insert("VIDEO_FORMAT", "PAL");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // After two minutes the tool is given up on, and -1 is returned, just as for a crash, so the
    // caller always sees a non-zero code.
    if (!process.waitForFinished(120000))
        return -1;
    if (messages)
        *messages = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    // A crashed tool gives -1 rather than its exit code, which is meaningless after a crash.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The clips every disc here is made of, made once: a title and a menu page with two buttons
// whose highlight shows, and one whose highlight is fully transparent.
class DiscCheckRun : public ::testing::Test {
protected:
    // gtest runs this once before the suite's first test, so every test authors its discs from the
    // same clips.
    static void SetUpTestSuite()
    {
        // The directory lives on the heap so that it is removed only in TearDownTestSuite, after
        // every test has used its files.
        clips_ = new QTemporaryDir;
        const QString dir = clips_->path();
        MakeDvdStream(dir + "/title.mpg");
        MakeDvdStream(dir + "/page.mpg");
        // normal.png and hidden.png are both fully transparent; shown is opaque yellow and pressed
        // is opaque red, so the two pages differ only in the highlight layer.
        writeLayer(dir + "/normal.png", qRgba(0, 0, 0, 0));
        writeLayer(dir + "/shown.png", qRgba(255, 255, 0, 255));
        writeLayer(dir + "/pressed.png", qRgba(255, 0, 0, 255));
        writeLayer(dir + "/hidden.png", qRgba(0, 0, 0, 0));
        // This makes shown-page.mpg and hidden-page.mpg, the clips that menu() can name as a page.
        for (const QString& highlight : {QStringLiteral("shown"), QStringLiteral("hidden")}) {
            QFile xml(dir + "/" + highlight + ".xml");
            ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
            // The button areas span the boxes painted in kButtons, and the down and up links let
            // the viewer move between b1 and b2. %1 is the clip folder, %2 the highlight layer's
            // name.
            xml.write(QStringLiteral("<subpictures format=\"PAL\"><stream><spu start=\"00:00:00.00\" force=\"yes\" "
                                     "image=\"%1/normal.png\" highlight=\"%1/%2.png\" select=\"%1/pressed.png\">"
                                     "<button name=\"b1\" x0=\"100\" y0=\"100\" x1=\"300\" y1=\"160\" down=\"b2\"/>"
                                     "<button name=\"b2\" x0=\"100\" y0=\"200\" x1=\"300\" y1=\"260\" up=\"b1\"/>"
                                     "</spu></stream></subpictures>")
                          .arg(dir, highlight)
                          .toUtf8());
            xml.close();
            QString messages;
            // spumux reads the menu clip on standard input and writes the page, with its buttons,
            // to standard output, which is sent to the named file.
            ASSERT_EQ(run("spumux", {"-s", "0", xml.fileName()}, dir + "/page.mpg", dir + "/" + highlight + "-page.mpg",
                          &messages),
                      0)
                << messages.toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete clips_;
        clips_ = nullptr;
    }

    // The disc dvdauthor makes of the XML's inside ("%1" stands for the clips' folder).
    QString author(const QString& inside)
    {
        const QString dest = work_.path() + "/DVD";
        QFile xml(work_.path() + "/dvd.xml");
        EXPECT_TRUE(xml.open(QIODevice::WriteOnly));
        // The inner arg puts the clip folder into every %1 of the title sets and menus; the outer
        // arg then fills in the destination and the filled-in text. Because a multi-argument arg
        // replaces in one pass, it does not substitute again into the text it inserts.
        xml.write(QStringLiteral("<dvdauthor dest=\"%1\">%2</dvdauthor>").arg(dest, inside.arg(clips_->path())).toUtf8());
        xml.close();
        QString messages;
        // EXPECT lets the test go on to check whatever dvdauthor left behind, so the failure shows
        // both dvdauthor's messages and the check's result.
        EXPECT_EQ(run("dvdauthor", {"-x", xml.fileName()}, {}, {}, &messages), 0) << messages.toStdString();
        return dest;
    }

    // tamsel check --json: the exit code and the report.
    int check(const QString& disc, QJsonObject* report, QString* errors = nullptr)
    {
        QProcess process;
        // The tamsel program is looked for next to the test binary.
        process.start(QCoreApplication::applicationDirPath() + "/tamsel", {"check", "--json", disc});
        if (!process.waitForFinished(120000))
            return -1;
        *report = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Joins the fault sentences with newlines, both to search them for one text and to print them
    // when a test fails.
    static QString faults(const QJsonObject& report)
    {
        QStringList lines;
        for (const QJsonValue& fault : report["faults"].toArray())
            lines << fault.toString();
        return lines.join('\n');
    }

    static QTemporaryDir* clips_;
    QTemporaryDir work_;
};
QTemporaryDir* DiscCheckRun::clips_ = nullptr;

// The command a title runs at its end to go back to the video manager's first menu page.
const QString kBack = QStringLiteral("call vmgm menu 1;");

// A title set of one title, its MENU key leading to the video manager's menu.
QString titleSet(const QString& post, bool rootMenu = true)
{
    return QStringLiteral("<titleset>%1<titles><pgc><vob file=\"%3/title.mpg\"/><post>%2</post></pgc></titles>"
                          "</titleset>")
        .arg(rootMenu ? QStringLiteral("<menus><pgc entry=\"root\"><pre>jump vmgm menu 1;</pre></pgc></menus>")
                      : QString(),
             post, "%1");
}

// The video manager's menu: a page of two buttons.
QString menu(const QString& first, const QString& second, const QString& page = QStringLiteral("shown-page"),
             const QString& vobOptions = QStringLiteral(" pause=\"inf\""))
{
    // As in titleSet, %5 receives a literal "%1" for author() to fill. The default pause="inf"
    // makes the page wait for the viewer; the default page is the one whose highlight shows.
    return QStringLiteral("<vmgm><menus><pgc><button name=\"b1\">%1</button><button name=\"b2\">%2</button>"
                          "<vob file=\"%5/%3.mpg\"%4/></pgc></menus></vmgm>")
        .arg(first, second, page, vobOptions, "%1");
}

TEST_F(DiscCheckRun, MenuDiscOfTwoTitleSetsPasses)
{
    // Each button plays its own title, and each title goes back to the menu, so every title is
    // reached and every button comes to rest.
    const QString disc = author(menu("jump title 1;", "jump title 2;") + titleSet(kBack) + titleSet(kBack));
    QJsonObject report;
    ASSERT_EQ(check(disc, &report), 0) << faults(report).toStdString();
    EXPECT_EQ(report["titles"].toArray().size(), 2);
    const QJsonObject page = report["menus"].toArray().at(0).toObject();
    ASSERT_EQ(page["buttons"].toArray().size(), 2);
    const QJsonObject second = page["buttons"].toArray().at(1).toObject()["goesTo"].toObject();
    // Button 2 plays title 2 and then lands back on menu page 1.
    EXPECT_EQ(second["titles"].toArray(), QJsonArray{2});
    EXPECT_EQ(second["to"].toString(), "menu");
    EXPECT_EQ(second["page"].toInt(), 1);
    EXPECT_TRUE(report["faults"].toArray().isEmpty());
}

TEST_F(DiscCheckRun, DiscWithoutMenuPasses)
{
    // With no menus, the first play reaches title 2 only through title 1's post command. This
    // gives first-play titles {1, 2}, each lasting one second, the length of the clip.
    const QString disc = author("<vmgm/><titleset><titles><pgc><vob file=\"%1/title.mpg\"/><post>jump title 2;</post>"
                                "</pgc><pgc><vob file=\"%1/title.mpg\"/></pgc></titles></titleset>");
    QJsonObject report;
    EXPECT_EQ(check(disc, &report), 0) << faults(report).toStdString();
    EXPECT_EQ(report["firstPlay"].toObject()["titles"].toArray(), (QJsonArray{1, 2}));
    EXPECT_EQ(report["titles"].toArray().at(0).toObject()["seconds"].toDouble(), 1.0);
}

// Two title sets played one after the other by the video manager's commands, no page shown.
TEST_F(DiscCheckRun, DiscOfTwoTitleSetsWithoutMenuPasses)
{
    // The first pass finds g1 at 0, sets it to 1 and plays title 1. kBack returns here, where g1
    // == 1 plays title 2 after setting g1 to 2. On the third pass neither test holds, and the disc
    // exits.
    const QString disc =
        author("<vmgm><menus><pgc><pre>if (g1 == 0) { g1 = 1; jump title 1; } if (g1 == 1) { g1 = 2; jump title 2; }"
               " exit;</pre></pgc></menus></vmgm>"
               + titleSet(kBack, false) + titleSet(kBack, false));
    QJsonObject report;
    EXPECT_EQ(check(disc, &report), 0) << faults(report).toStdString();
    EXPECT_EQ(report["firstPlay"].toObject()["titles"].toArray(), (QJsonArray{1, 2}));
}

struct FaultCase {
    const char* name;
    QString inside;
    // Only a substring is matched, so a case does not depend on the detail that follows the
    // fault's opening words.
    QString fault; // a part of the expected sentence
};

// gtest prints the parameter through this, so a failing case is shown by its name rather than as
// raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiscCheckFault : public DiscCheckRun, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DiscCheckFault, IsReported)
{
    const QString disc = author(GetParam().inside);
    QJsonObject report;
    QString errors;
    // Exit code 1 means the check ran and found faults. The standard error output is printed when
    // the code differs, or when the report is not JSON.
    ASSERT_EQ(check(disc, &report, &errors), 1) << errors.toStdString();
    ASSERT_TRUE(report["faults"].isArray()) << errors.toStdString();
    EXPECT_TRUE(faults(report).contains(GetParam().fault)) << faults(report).toStdString();
}

// Each case authors its own disc from the shared clips, and the test takes its name from the
// case's name. For example, TitlePlaysAgainAndAgain gives title 1 a post command that jumps to
// itself, and MenuThatNeverWaits drops pause="inf" from the page.
INSTANTIATE_TEST_SUITE_P(
    Discs, DiscCheckFault,
    ::testing::Values(
        FaultCase{"TitleNothingReaches", "<vmgm/>" + titleSet(QString(), false) + titleSet(QString(), false),
                  "Title 2 is reached by no menu and not by the first play"},
        // A jump to a title the disc lacks passes dvdauthor and makes libdvdnav abort.
        FaultCase{"ButtonToMissingTitle", menu("jump title 1;", "jump title 5;") + titleSet(kBack),
                  "Button 2 of menu page 1 makes the player abort"},
        FaultCase{"TitlePlaysAgainAndAgain", menu("jump title 1;", "jump title 2;") + titleSet("jump title 1;")
                                                 + titleSet(kBack),
                  "Button 1 of menu page 1 never comes to rest: title 1 plays again and again"},
        FaultCase{"MenuThatNeverWaits", menu("jump title 1;", "jump title 2;", "shown-page", QString())
                                            + titleSet(kBack) + titleSet(kBack),
                  "Menu page 1 has buttons but does not wait for the viewer"},
        FaultCase{"MenuWithoutButtons",
                  "<vmgm><menus><pgc><vob file=\"%1/page.mpg\" pause=\"inf\"/></pgc></menus></vmgm>" + titleSet(kBack),
                  "Menu page 1 waits with no button to press"},
        FaultCase{"FirstPlayShowsNothing", "<vmgm><fpc>exit;</fpc></vmgm>" + titleSet(QString(), false),
                  "The first play shows nothing"},
        FaultCase{"InvisibleHighlight", menu("jump title 1;", "jump title 2;", "hidden-page") + titleSet(kBack)
                                            + titleSet(kBack),
                  "Button 1 of menu page 1: its highlight cannot be seen"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(DiscCheckRun, PlanDifferencesAreFaults)
{
    // The buttons are crossed over against the plan: button 1 plays title 2, while the plan puts
    // title 1 on page 1, button 1.
    const QString disc = author(menu("jump title 2;", "jump title 1;") + titleSet(kBack) + titleSet(kBack));
    DiscCheckRequest request;
    request.disc = disc;
    request.programFolder = QCoreApplication::applicationDirPath();
    DiscCheckPlan plan;
    // The plan's fields, in order: title, label, seconds, audio languages, subtitle languages,
    // menu page, button. Title 2 expects 9.0 s and German sound, but the disc gives 1.0 s and no
    // German, so both become faults.
    plan.titles = {{1, "Beach", 1.0, {}, {}, 1, 1}, {2, "Harbour", 9.0, {"de"}, {}, 1, 2}};
    request.plan = plan;
    const DiscCheckReport report = CheckDisc(request);
    const QString text = report.faults.join('\n');
    EXPECT_TRUE(text.contains("Button 1 of menu page 1 plays title 2; its label is title 1 (\"Beach\")")) << text.toStdString();
    EXPECT_TRUE(text.contains("Title 2 (\"Harbour\") lasts 1.0 s on the disc; its encode lasts 9.0 s")) << text.toStdString();
    EXPECT_TRUE(text.contains("Title 2 (\"Harbour\") lacks its sound in de")) << text.toStdString();
}

// libdvdnav spins inside the commands of a menu that jumps to itself: the player is ended after
// its time and started again past that action, so the rest of the disc is still played.
TEST_F(DiscCheckRun, CommandsThatJumpForEverAreAFaultNotAHang)
{
    // The menu's pre command jumps to the same menu, so the player never reaches a point where it
    // waits.
    const QString disc = author("<vmgm><menus><pgc><pre>jump vmgm menu 1;</pre></pgc></menus></vmgm>"
                                + titleSet(QString(), false));
    DiscCheckRequest request;
    request.disc = disc;
    request.programFolder = QCoreApplication::applicationDirPath();
    // Two seconds per action, so the hang is found quickly; the fault text quotes this limit.
    request.secondsPerAction = 2;
    const DiscCheckReport report = CheckDisc(request);
    const QString text = report.faults.join('\n');
    EXPECT_TRUE(text.contains("The first play never comes to rest: the disc's commands jump on for ever (the player "
                              "did not come back within 2 s)"))
        << text.toStdString();
    // A player runs the first play before any key too: the title key meets the same commands,
    // and the player started again past each action reports that as well.
    ASSERT_EQ(report.navigation.titles.size(), 1);
    // Pressing the title key also runs the first play's looping commands first, so it too is
    // reported as a hang.
    EXPECT_EQ(report.navigation.titles[0].titleKey.kind, LandingKind::Hang);
    EXPECT_TRUE(text.contains("Title 1, started by its title key, never comes to rest")) << text.toStdString();
}

TEST_F(DiscCheckRun, WhatIsNoDiscIsRefusedByName)
{
    // A path that is never created, so the check must name it in its error.
    const QString missing = work_.path() + "/nothing-here";
    QJsonObject report;
    QString errors;
    EXPECT_EQ(check(missing, &report, &errors), 1);
    EXPECT_TRUE(errors.contains(missing + ": no such file or folder")) << errors.toStdString();
    // The work folder exists but holds no DVD-Video: the exit code is again 1, and the JSON report
    // still carries the refusal as a fault.
    EXPECT_EQ(check(work_.path(), &report, &errors), 1);
    EXPECT_TRUE(errors.contains("holds no DVD-Video")) << errors.toStdString();
    EXPECT_FALSE(report["faults"].toArray().isEmpty());
}

TEST_F(DiscCheckRun, UsageErrorsExitWithTwo)
{
    // No disc, two discs, an unknown option and a value given to --json: each is a usage error and
    // must exit with 2 and print the usage.
    for (const QStringList& arguments : {QStringList{"check"}, QStringList{"check", "a", "b"},
                                         QStringList{"check", "--colour", "a"}, QStringList{"check", "--json=yes", "a"}}) {
        QString messages;
        EXPECT_EQ(run(QCoreApplication::applicationDirPath() + "/tamsel", arguments, {}, {}, &messages), 2)
            << arguments.join(' ').toStdString();
        EXPECT_TRUE(messages.contains("Usage: tamsel check")) << messages.toStdString();
    }
    QString help;
    // Asking for help is not an error; both the command's own help and the top-level help exit
    // with 0.
    EXPECT_EQ(run(QCoreApplication::applicationDirPath() + "/tamsel", {"check", "--help"}, {}, {}, &help), 0);
    EXPECT_TRUE(help.contains("Usage: tamsel check [--json]"));
    EXPECT_EQ(run(QCoreApplication::applicationDirPath() + "/tamsel", {"--help"}, {}, {}, &help), 0);
    EXPECT_TRUE(help.contains("tamsel check [--json] DVD"));
}

} // namespace
