#include "mediainfo/MediaInfoDll.h"
#include "mediainfo/Utf8CharacterType.h"
#include "platform/AppError.h"

#include "TestClips.h"

#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

using namespace MediaInfoDll;

namespace {

TEST(MediaInfoLibrary, BindsEveryEntryPoint)
{
    ASSERT_TRUE(LoadMediaInfoLibrary()) << DefaultLibrary().failure().toStdString();
    const EntryPoints& e = DefaultLibrary().entries();
    EXPECT_TRUE(e.MediaInfoA_New && e.MediaInfoA_Open && e.MediaInfoA_Option && e.MediaInfoA_Inform && e.MediaInfoA_Get
                && e.MediaInfo_Close && e.MediaInfo_Delete);
    EXPECT_EQ(DefaultLibrary().fileName(), QStringLiteral("libmediainfo.so.0"));
}

TEST(MediaInfoLibrary, MissingLibraryIsAnErrorNamingIt)
{
    // This name is never found: load fails, nothing is bound, and building a Handle on it throws
    // an AppError whose message names the file.
    Library missing(QStringLiteral("libtamsel-no-such-mediainfo.so.0"));
    EXPECT_FALSE(missing.load());
    EXPECT_FALSE(missing.isBound());
    try {
        Handle handle(missing);
        FAIL() << "a handle of a library that is not there";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("libtamsel-no-such-mediainfo.so.0")))
            << error.what();
    }
}

TEST(MediaInfoLibrary, LibraryWithoutTheEntryPointsIsNotBound)
{
    // Present on every system that has Qt, and not MediaInfo.
    Library other(QStringLiteral("libz.so.1"));
    // libz loads as a file but has none of the entry points, so binding fails and the failure text
    // names MediaInfoA_New.
    EXPECT_FALSE(other.load());
    EXPECT_TRUE(other.failure().contains(QStringLiteral("MediaInfoA_New"))) << other.failure().toStdString();
    EXPECT_THROW(Handle{other}, AppError);
}

// Stand-in entry points that count what happens to the handle.
struct Calls {
    // Reset by assigning {} before each part of a test, since the object is shared by all tests in
    // the file.
    int created = 0;
    int closed = 0;
    int deleted = 0;
} calls;
int standInHandle = 0;

void* standInNew()
{
    ++calls.created;
    return &standInHandle;
}
std::size_t standInOpen(void*, const char*) { return 1; }
const char* standInOption(void*, const char*, const char*) { return ""; }
const char* standInInform(void*, std::size_t) { return "report"; }
const char* standInGet(void*, int, std::size_t, const char*, int, int) { return ""; }
void standInClose(void* handle)
{
    EXPECT_EQ(handle, &standInHandle);
    ++calls.closed;
}
void standInDelete(void* handle)
{
    EXPECT_EQ(handle, &standInHandle);
    ++calls.deleted;
}

TEST(MediaInfoHandle, ReleasedWhenLeftThroughAnError)
{
    calls = {};
    // The entry points are given in EntryPoints order (New, Open, Option, Inform, Get, Close,
    // Delete); binding them directly needs no file, so the library is bound at once.
    Library standIn(QStringLiteral("stand-in"), EntryPoints{standInNew, standInOpen, standInOption, standInInform,
                                                                  standInGet, standInClose, standInDelete});
    ASSERT_TRUE(standIn.isBound());
    try {
        Handle handle(standIn);
        EXPECT_EQ(handle.Inform(), QStringLiteral("report"));
        // The throw leaves the handle's scope; the counts after the catch show that the handle was
        // created, closed and deleted once each.
        throw AppError(QStringLiteral("'' is not a valid integer value"));
    } catch (const AppError&) {
    }
    EXPECT_EQ(calls.created, 1);
    EXPECT_EQ(calls.closed, 1);
    EXPECT_EQ(calls.deleted, 1);

    // Closed on purpose, then left: released once.
    calls = {};
    {
        Handle handle(standIn);
        // An explicit Close followed by leaving the scope keeps the close count at 1, and the
        // object is still deleted once.
        handle.Close();
        EXPECT_EQ(calls.closed, 1);
    }
    EXPECT_EQ(calls.closed, 1);
    EXPECT_EQ(calls.deleted, 1);
}

TEST(MediaInfoHandle, ReadsARealClip)
{
    QTemporaryDir dir;
    ClipSpec small{.width = 320, .height = 240, .seconds = 1, .audioChannels = 2};
    const QString clip = MakeClip(dir.filePath(QStringLiteral("clip.mp4")), small);

    Handle info;
    EXPECT_NE(info.Open(clip), 0u);
    EXPECT_EQ(info.Get(Stream_Video, QStringLiteral("Width")), QStringLiteral("320"));
    EXPECT_EQ(info.Get(Stream_Video, QStringLiteral("Height")), QStringLiteral("240"));
    EXPECT_EQ(info.Get(Stream_Audio, QStringLiteral("Format")), QStringLiteral("AAC"));
    EXPECT_FALSE(info.Get(Stream_General, QStringLiteral("PlayTime")).isEmpty());
    // An unknown parameter answers with an empty string, not with an error.
    EXPECT_TRUE(info.Get(Stream_Video, QStringLiteral("NoSuchParameter")).isEmpty());
    // After the Complete option, the report is expected to include the clip's file name.
    info.Option(QStringLiteral("Complete"), QString());
    EXPECT_TRUE(info.Inform().contains(QStringLiteral("clip.mp4")));
}

TEST(MediaInfoHandle, UnreadableFileGivesEmptyAnswers)
{
    QTemporaryDir dir;
    Handle info;
    // Open returns 0 for a file it cannot read; later Get calls then answer with empty strings.
    EXPECT_EQ(info.Open(dir.filePath(QStringLiteral("missing.avi"))), 0u);
    EXPECT_TRUE(info.Get(Stream_Video, QStringLiteral("Width")).isEmpty());
}

// Restores the process's locale after a test switched it.
struct LocaleSwitch {
    // The locale name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    explicit LocaleSwitch(const char* name) : saved(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, name); }
    ~LocaleSwitch() { std::setlocale(LC_ALL, saved.c_str()); }
    std::string saved;
};

TEST(MediaInfoHandle, NonAsciiNameUnderTheCLocale)
{
    QTemporaryDir dir;
    ClipSpec oneSecond{.seconds = 1};
    const QString clip = MakeClip(dir.filePath(QStringLiteral("Sommer & Ärger – ü ç.mp4")), oneSecond);

    LocaleSwitch c("C");
    // A precondition: if the C locale were UTF-8, the test would not show that the switch happens.
    ASSERT_FALSE(Utf8CharacterType::CurrentIsUtf8());
    Handle info;
    EXPECT_NE(info.Open(clip), 0u);
    EXPECT_EQ(info.Get(Stream_Video, QStringLiteral("Width")), QStringLiteral("320"));
    info.Option(QStringLiteral("Complete"), QString());
    EXPECT_TRUE(info.Inform().contains(QStringLiteral("Sommer & Ärger – ü ç.mp4")));
    // Only the calls into the library ran under UTF-8; the program's locale is untouched.
    EXPECT_FALSE(Utf8CharacterType::CurrentIsUtf8());
    // LC_CTYPE is still "C" after the handle's calls, so the switch did not leak into the process
    // locale.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

TEST(Utf8CharacterType, SwitchesTheThreadOnlyWhileItLives)
{
    LocaleSwitch c("C");
    ASSERT_FALSE(Utf8CharacterType::CurrentIsUtf8());
    {
        // Constructing the object switches to UTF-8; leaving the block switches back.
        Utf8CharacterType utf8;
        EXPECT_TRUE(Utf8CharacterType::CurrentIsUtf8());
    }
    EXPECT_FALSE(Utf8CharacterType::CurrentIsUtf8());
}

} // namespace
