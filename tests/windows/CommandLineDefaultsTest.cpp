#include "authoring/AuthoringSteps.h"
#include "cli/CommandLine.h"
#include "cli/SourceChoices.h"
#include "conversion/ProbeArithmetic.h"
#include "windows/AuthoringDialog.h"

#include "MainWindowHarness.h"
#include "QtPrinting.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

// The command line starts where the windows start: the values it cannot read from their forms
// are held against them here.

TEST(CommandLineDefaults, AreTheMainWindowsStartingChoices)
{
    MainWindowHarness window;
    const EncodeSettings start = window.form.currentSettings();
    EXPECT_EQ(start.scale, kStartingScale);
    EXPECT_EQ(start.tvStandard, TvStandard::Pal);
    EXPECT_FALSE(start.vrcMax9848);
    // "fast", the command line's default quality, is the window's.
    EXPECT_EQ(QualityNames().first().quality, start.quality);

    auto* presets = window.find<QComboBox>("vbitrate");
    ASSERT_NE(presets, nullptr);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(presets->itemText(index), QString::number(PresetBitrate(index))) << index;
}

TEST(CommandLineDefaults, TheDiscLanguageIsTheAuthoringDialogs)
{
    MainWindowHarness window;
    AuthoringDialog dialog(PlatformServices{window.dialogs, window.shutdown, window.starter,
                                            window.programFolder.path() + QLatin1Char('/')});
    auto* language = dialog.findChild<QLineEdit*>("Edit4");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->text(), kDefaultDiscLanguage);
}
