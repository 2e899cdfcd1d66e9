// The disc window's track list follows the selected title: what is ticked and typed there is the
// title's choice in the project, and Apply to all titles gives every title the same languages.

#include "DiscWindowHarness.h"
#include "MadeUpTracks.h"

#include "windows/DiscTitleView.h"
#include "windows/DiscTrackList.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

struct DiscWindowTracks : DiscWindowTestBase {};

TEST_F(DiscWindowTracks, TheSelectedTitlesTracksAreItsChoiceAndApplyToAllCarriesThem)
{
    DiscTitleModel& model = window->titleModel();
    model.setTitles({TitleWithTracks("first", {MadeUpAudio(1, "en"), MadeUpAudio(2, "de")}, {MadeUpSubtitle(9, "en")}),
        TitleWithTracks(
            "second", {MadeUpAudio(1, "de"), MadeUpAudio(3, "en"), MadeUpAudio(4, "fr")}, {MadeUpSubtitle(9, "en")})});
    auto* list = find<DiscTrackList>("trackList");
    auto* table = find<QTableWidget>("trackTable");
    ASSERT_TRUE(list && table);
    EXPECT_FALSE(list->isEnabled());

    find<DiscTitleView>("titleList")->selectRows({1});
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(0, 2)->text(), "de");
    find<DiscTitleView>("titleList")->selectRows({0});
    ASSERT_EQ(table->rowCount(), 3);

    // Leaving out the English sound and naming the German track's language anew.
    table->item(0, 0)->setCheckState(Qt::Unchecked);
    table->item(1, 2)->setText("German");
    const TitleTrackChoice first = model.titles()[0].tracks;
    ASSERT_TRUE(first.chosen);
    ASSERT_EQ(first.audio.size(), 1);
    EXPECT_EQ(first.audio[0].streamIndex, 2);
    EXPECT_EQ(first.audio[0].dvdLanguage, "de");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_FALSE(model.titles()[1].tracks.chosen);

    find<QPushButton>("applyTracksToAllButton")->click();
    const TitleTrackChoice second = model.titles()[1].tracks;
    ASSERT_TRUE(second.chosen);
    ASSERT_EQ(second.audio.size(), 1);
    EXPECT_EQ(second.audio[0].streamIndex, 1); // its German track
    ASSERT_EQ(second.subtitles.size(), 1);
    EXPECT_EQ(second.subtitles[0].streamIndex, 9);
    EXPECT_EQ(model.titles()[0].tracks, first);
}

} // namespace
