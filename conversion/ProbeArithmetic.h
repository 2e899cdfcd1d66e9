#pragma once

#include "conversion/DvdVideo.h"

#include <QString>

// The arithmetic of the source probe: numbers read from MediaInfo's texts, the recommended
// video bitrate for a single-layer DVD, the audio bitrate choice and the report lines.

// The leading decimal number of a text ("." always the decimal point), the rest ignored:
// "1.85" gives 1.85, "5/4" gives 5, a text without a leading number gives 0.
double ParseLeadingFloat(const QString& text);

// The display aspect a MediaInfo aspect text stands for: "16/9" and "4/3" as 1.77778 and
// 1.33333, any other ratio a:b or a/b as a divided by b ("2.40:1" is 2.4, "5/4" 1.25), else
// the text's leading number.
double DisplayAspectFromText(const QString& aspectText);

// The DVD aspect for a display aspect: 16:9 above 1.77, else 4:3. The bound is the extended
// value nearest 1.77, just below it, so exactly 1.77 is wide.
DvdAspect NearestDvdAspect(double displayAspect);

// The aspect text as the summary line shows it: "16/9" as "16:9", "4/3" as "4:3".
QString AspectTextFor(const QString& aspectText);

// Index of the `vbitrate` preset for a recommended bitrate: 2 ("4000") for 0 to 4000,
// 1 ("5000") for 4001 to 7000, 0 ("8000") otherwise.
int BitratePresetIndex(int recommended);

// The video bitrate (kbit/s) of a `vbitrate` preset index that BitratePresetIndex gives.
int PresetBitrate(int presetIndex);

// Whole seconds of MediaInfo's "PlayTime" (milliseconds, maybe with a fraction) as a decimal
// text; empty when there is none or it is not a whole number.
QString PlayTimeSecondsText(const QString& playTimeMs);

// "  Playtime: n/a" without seconds, else " Playtime:   " and hh:mm:ss.
QString PlayTimeLine(const QString& secondsText);

// The video bitrate in kbit/s that fills a single-layer DVD for the play time, the audio
// allowance taken off; 0 below one second, 8000 for anything above 8100.
int RecommendedBitrate(int seconds);

// The `ComboBox3` text for MediaInfo's audio bitrate text ("192 kb/s"): its number without
// the last five characters, 192 when that is no whole number, then the next step up.
QString AudioBitrateChoice(const QString& audioBitrateText);

// "Width and Height:WxH / Frame:F / Ratio:R", a part left out when its text is empty.
QString SummaryLine(const QString& widthText, const QString& heightText, const QString& frameRateText,
                    const QString& aspectText);
