// A title's tracks in the disc window's list: taking and leaving tracks, their languages typed
// in any form, the order and the subtitles shown from the start make the title's choice, and
// "Apply to all titles" carries it to titles by language.

#include "disc/TrackRequest.h"
#include "windows/DiscTrackList.h"

#include "MadeUpTracks.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

struct TrackListFixture : ::testing::Test {
    DiscTrackList list;
    // These lookups run as member initialisers after `list` is built, so they see its children;
    // they must stay declared below `list`.
    QTableWidget* table = list.findChild<QTableWidget*>("trackTable");
    QComboBox* shown = list.findChild<QComboBox*>("shownSubtitleCombo");
    QLabel* first = list.findChild<QLabel*>("firstSoundLabel");
    QPushButton* up = list.findChild<QPushButton*>("trackUpButton");
    QPushButton* down = list.findChild<QPushButton*>("trackDownButton");
    QPushButton* applyAll = list.findChild<QPushButton*>("applyTracksToAllButton");
    // Rows follow this order: 0 English sound (stream 1), 1 German sound (2), 2 English subtitles
    // (3), 3 French subtitles (4); column 0 holds the check box and column 2 the language.
    const DiscTitle film = TitleWithTracks(
        "film", {MadeUpAudio(1, "en"), MadeUpAudio(2, "de")}, {MadeUpSubtitle(3, "en"), MadeUpSubtitle(4, "fr")});

    void SetUp() override
    {
        // Stops here if an object name no longer matches, before any test dereferences a null
        // pointer.
        ASSERT_TRUE(table && shown && first && up && down && applyAll);
        list.setTitle(film);
    }
};

TEST_F(TrackListFixture, EveryTrackIsListedTakenByDefaultWithItsLanguage)
{
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(table->item(1, 2)->text(), "de");
    EXPECT_EQ(table->item(3, 2)->text(), "fr");
    EXPECT_EQ(table->item(2, 0)->checkState(), Qt::Checked);
    EXPECT_TRUE(first->text().contains("[en]")) << first->text().toStdString();
    // Subtitles are offered but off.
    EXPECT_EQ(shown->currentIndex(), 0);
    // One entry ahead of the two subtitles, since index 0 gives a shownSubtitle of -1.
    EXPECT_EQ(shown->count(), 3);
    const TitleTrackChoice choice = list.choice();
    EXPECT_EQ(choice.audio.size(), 2);
    EXPECT_EQ(choice.subtitles.size(), 2);
    EXPECT_EQ(choice.shownSubtitle, -1);

    // A title with no tracks empties the table and disables the whole list.
    list.setTitle(DiscTitle{"/videos/unread.mkv", "unread"});
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_FALSE(list.isEnabled());
}

TEST_F(TrackListFixture, UncheckingATrackLeavesItOutAndCheckingTakesItBack)
{
    // The spy records each choiceEdited emission, so one unchecked box must give exactly one,
    // carrying the new choice.
    QSignalSpy edits(&list, &DiscTrackList::choiceEdited);
    table->item(0, 0)->setCheckState(Qt::Unchecked);
    ASSERT_EQ(edits.size(), 1);
    TitleTrackChoice choice = edits.last().at(0).value<TitleTrackChoice>();
    ASSERT_EQ(choice.audio.size(), 1);
    EXPECT_EQ(choice.audio[0].streamIndex, 2);
    // The German track plays first now.
    EXPECT_TRUE(first->text().contains("[de]")) << first->text().toStdString();
    // Row 3 is the French subtitle: leaving it out keeps stream 3 and drops its entry from the
    // shown combo, leaving 2.
    table->item(3, 0)->setCheckState(Qt::Unchecked);
    choice = list.choice();
    ASSERT_EQ(choice.subtitles.size(), 1);
    EXPECT_EQ(choice.subtitles[0].streamIndex, 3);
    EXPECT_EQ(shown->count(), 2);
    table->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(list.choice().audio.size(), 2);
}

TEST_F(TrackListFixture, ALanguageTypedInAnyFormBecomesTwoLettersAndUnknownWordsLeaveItUnset)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"ger", "de"}, {"French", "fr"}, {"es", "es"}, {"klingon", ""}, {"", ""}};
    for (const auto& c : cases) {
        table->item(1, 2)->setText(c.typed);
        EXPECT_EQ(table->item(1, 2)->text(), c.stored) << c.typed;
        EXPECT_EQ(list.choice().audio[1].dvdLanguage, c.stored) << c.typed;
    }
}

TEST_F(TrackListFixture, UpAndDownOrderTheTracksWithinTheirKindAndAMarkedSubtitleShows)
{
    // Row 1 is the German sound; moving it up swaps it with the English one, so stream 2 leads.
    table->setCurrentCell(1, 1);
    up->click();
    TitleTrackChoice choice = list.choice();
    EXPECT_EQ(choice.audio[0].streamIndex, 2);
    EXPECT_TRUE(first->text().contains("[de]")) << first->text().toStdString();
    // The last sound track does not move into the subtitles.
    table->setCurrentCell(1, 1);
    // After the swap row 1 holds the English sound, the last of its kind, so down leaves both
    // sound tracks in place.
    down->click();
    EXPECT_EQ(list.choice().audio.size(), 2);
    EXPECT_EQ(table->item(2, 0)->data(Qt::UserRole).toBool(), true);

    // Index 2 is the second subtitle, so shownSubtitle counts from the subtitles and reads 1.
    shown->setCurrentIndex(2); // the French subtitles
    choice = list.choice();
    ASSERT_EQ(choice.shownSubtitle, 1);
    EXPECT_EQ(choice.subtitles[1].dvdLanguage, "fr");
    table->setCurrentCell(3, 1);
    // The shown subtitle follows its track: French moves to index 0 and shownSubtitle becomes 0.
    up->click();
    choice = list.choice();
    EXPECT_EQ(choice.subtitles[0].dvdLanguage, "fr");
    EXPECT_EQ(choice.shownSubtitle, 0); // still the French ones
}

TEST_F(TrackListFixture, ApplyToAllCarriesTheChoiceToOtherTitlesByLanguage)
{
    table->setCurrentCell(1, 1);
    up->click();                                    // German sound first
    table->item(2, 0)->setCheckState(Qt::Unchecked); // no English subtitles
    shown->setCurrentIndex(1);                       // French shown
    QSignalSpy applied(&list, &DiscTrackList::applyToAllRequested);
    applyAll->click();
    ASSERT_EQ(applied.size(), 1);
    const TitleTrackChoice choice = applied.last().at(0).value<TitleTrackChoice>();

    // The choice is German then English sound and French subtitles shown; here Italian (5) is
    // skipped, German 0 and English 7 are taken in the choice's order, and French 8 is shown.
    const DiscTitle other = TitleWithTracks("other", {MadeUpAudio(0, "de"), MadeUpAudio(5, "it"), MadeUpAudio(7, "en")},
        {MadeUpSubtitle(8, "fr"), MadeUpSubtitle(9, "en")});
    QStringList notes;
    const TitleTrackChoice carried = ChoiceByLanguages(choice, other, notes);
    ASSERT_EQ(carried.audio.size(), 2);
    EXPECT_EQ(carried.audio[0].streamIndex, 0);
    EXPECT_EQ(carried.audio[1].streamIndex, 7);
    ASSERT_EQ(carried.subtitles.size(), 1);
    EXPECT_EQ(carried.subtitles[0].streamIndex, 8);
    EXPECT_EQ(carried.shownSubtitle, 0);
    EXPECT_TRUE(notes.isEmpty());

    const DiscTitle english = TitleWithTracks("english", {MadeUpAudio(1, "en")}, {});
    // `notes` is still empty from the call above; German is missing here, so only English sound
    // remains, no subtitles are taken, and a note names the gap.
    const TitleTrackChoice lacking = ChoiceByLanguages(choice, english, notes);
    EXPECT_EQ(lacking.audio.size(), 1);
    EXPECT_TRUE(lacking.subtitles.isEmpty());
    EXPECT_EQ(lacking.shownSubtitle, -1);
    EXPECT_TRUE(notes.join('\n').contains("english.mkv has no sound in German")) << notes.join('\n').toStdString();
}

} // namespace
