// The geometry as the main window's lists drive it.
#include "windows/ChoiceIndexes.h"
#include "MainWindowHarness.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The user's choices in the window.
template <typename Choice>
void choose(QComboBox* combo, Choice choice)
{
    // setCurrentIndex alone does not emit activated, which the window reacts to. Emitting it by
    // hand makes the window handle the change as if the user had picked it.
    combo->setCurrentIndex(IndexOf(choice));
    emit combo->activated(IndexOf(choice));
}

} // namespace

TEST(ScaleGeometryWindow, NtscBeforeAnySourceShowsTheErrorAndKeepsTheScale)
{
    MainWindowHarness h;
    auto* edit4 = h.find<QLineEdit>("Edit4");
    choose(h.find<QComboBox>("ComboBox2"), TvStandard::Ntsc);
    // With no source picked, the ratio is unknown. NTSC then reports this error, Edit4 keeps the
    // PAL default 720:576 and scaleText stays empty.
    EXPECT_EQ(h.dialogs.errors(), QStringList{QStringLiteral("Floating point division by zero")});
    EXPECT_EQ(edit4->text(), QStringLiteral("720:576"));
    EXPECT_TRUE(h.form.scaleText.isEmpty());
}

TEST(ScaleGeometryWindow, AutoaspectKeepsTypedText)
{
    MainWindowHarness h;
    auto* edit4 = h.find<QLineEdit>("Edit4");
    auto* aspect = h.find<QComboBox>("ComboBox1");
    auto* standard = h.find<QComboBox>("ComboBox2");
    choose(aspect, AspectChoice::Auto);
    choose(standard, TvStandard::Ntsc);
    EXPECT_TRUE(h.dialogs.errors().isEmpty());
    EXPECT_EQ(edit4->text(), QStringLiteral("720:576"));

    // Text typed into Edit4 survives later list changes while the aspect is Auto, and it also
    // becomes scaleText.
    edit4->setText(QStringLiteral("704:396"));
    choose(standard, TvStandard::Pal);
    choose(aspect, AspectChoice::Auto);
    choose(standard, TvStandard::Ntsc);
    EXPECT_TRUE(h.dialogs.errors().isEmpty());
    EXPECT_EQ(edit4->text(), QStringLiteral("704:396"));
    EXPECT_EQ(h.form.scaleText, QStringLiteral("704:396"));
}

TEST(ScaleGeometryWindow, ChangesFollowTheSourceRatio)
{
    MainWindowHarness h;
    auto* edit4 = h.find<QLineEdit>("Edit4");
    // A 16:9 source. The expected scales below follow from this ratio for each combination of
    // lists, and Wide16x9 with NTSC fills the whole 720:480 frame.
    h.form.sourceRatio = 1920.0 / 1080;
    choose(h.find<QComboBox>("ComboBox1"), AspectChoice::Standard4x3);
    EXPECT_EQ(edit4->text(), QStringLiteral("720:444"));
    choose(h.find<QComboBox>("ComboBox2"), TvStandard::Ntsc);
    EXPECT_EQ(edit4->text(), QStringLiteral("720:370"));
    choose(h.find<QComboBox>("ComboBox1"), AspectChoice::Wide16x9);
    EXPECT_EQ(edit4->text(), QStringLiteral("720:480"));
    EXPECT_EQ(h.form.scaleText, edit4->text());
    EXPECT_TRUE(h.dialogs.errors().isEmpty());
}
