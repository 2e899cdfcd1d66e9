// The choice made for one title, carried to another title by its languages.

#include "disc/TrackRequest.h"

#include "MadeUpTracks.h"
#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// Builds a pick from a stream index and a DVD language code, leaving the middle member empty.
TrackPick pick(int index, const QString& dvdLanguage)
{
    return TrackPick{index, {}, dvdLanguage};
}

// Reduces picks to their stream indexes, in order, so that rows compare which streams were carried
// and where they stand.
QList<int> streams(const QList<TrackPick>& picks)
{
    QList<int> indexes;
    for (const TrackPick& p : picks)
        indexes << p.streamIndex;
    return indexes;
}

} // namespace

TEST(ChoiceByLanguagesTest, TheOtherTitlesTracksInTheChosenLanguagesAndOrder)
{
    // Chosen on the first title: German sound, then English; French subtitles shown, then German.
    TitleTrackChoice choice;
    choice.chosen = true;
    choice.audio = {pick(1, "de"), pick(0, "en")};
    choice.subtitles = {pick(3, "fr"), pick(4, "de")};
    // Index 0 into the subtitle picks, so French is the one shown.
    choice.shownSubtitle = 0;

    const struct {
        const char* what;
        DiscTitle target;
        QList<int> audio;
        QList<int> subtitles;
        // Index into the carried subtitles, or -1 when none is shown.
        int shown;
        const char* note; // a part of the notes; empty: none
    } rows[] = {
        {"every language there, in another order",
            TitleWithTracks("all", {MadeUpAudio(0, "en"), MadeUpAudio(5, "it"), MadeUpAudio(7, "de")},
                {MadeUpSubtitle(8, "de"), MadeUpSubtitle(9, "fr")}),
            {7, 0}, {9, 8}, 0, ""},
        {"no German sound", TitleWithTracks("english", {MadeUpAudio(1, "en")}, {MadeUpSubtitle(2, "fr")}), {1}, {2}, 0,
            "english.mkv has no sound in German"},
        {"no French subtitles: none shown",
            TitleWithTracks("german", {MadeUpAudio(0, "de")}, {MadeUpSubtitle(2, "de")}), {0}, {2}, -1,
            "german.mkv has no sound in English"},
        {"no subtitles at all", TitleWithTracks("bare", {MadeUpAudio(0, "de"), MadeUpAudio(1, "en")}, {}), {0, 1}, {},
            -1, ""},
    };
    // In the first row German finds stream 7 and English stream 0, and Italian is dropped. French
    // is found at 9 and German at 8, so the shown subtitle stays index 0, now stream 9.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QStringList notes;
        const TitleTrackChoice carried = ChoiceByLanguages(choice, row.target, notes);
        EXPECT_EQ(streams(carried.audio), row.audio);
        EXPECT_EQ(streams(carried.subtitles), row.subtitles);
        EXPECT_EQ(carried.shownSubtitle, row.shown);
        // An empty note requires no notes at all, and any other note only has to appear somewhere
        // in the joined notes.
        if (*row.note == '\0')
            EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
        else
            EXPECT_TRUE(notes.join('\n').contains(QString::fromUtf8(row.note))) << notes.join('\n').toStdString();
    }
}

// Picks without a language match nothing by language: the sound falls back to the target's first
// audio stream, 4, and no subtitles are carried, so none is shown.
TEST(ChoiceByLanguagesTest, TracksWithoutALanguageCarryTheFirstSoundAndNoSubtitles)
{
    TitleTrackChoice choice;
    choice.chosen = true;
    choice.audio = {pick(2, QString())};
    choice.subtitles = {pick(3, QString())};
    choice.shownSubtitle = 0;
    QStringList notes;
    const TitleTrackChoice carried = ChoiceByLanguages(choice,
        TitleWithTracks("other", {MadeUpAudio(4, "en"), MadeUpAudio(6, "de")}, {MadeUpSubtitle(7, "en")}), notes);
    EXPECT_EQ(streams(carried.audio), QList<int>{4});
    EXPECT_TRUE(carried.subtitles.isEmpty());
    EXPECT_EQ(carried.shownSubtitle, -1);
}
