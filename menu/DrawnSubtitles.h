#pragma once

#include "disc/TitleSubtitles.h"

// The disc run's subtitle drawer made of the menu library's subtitle pictures
// (DrawSubtitleStream): white text, black outline, bottom-centred in the title-safe area.
// Needs a QGuiApplication.
class DrawnSubtitles final : public SubtitleDrawer {
public:
    SubtitlePictures draw(const QList<SubtitleCue>& cues, TvStandard standard, DvdAspect aspect,
                               const QString& folder, const QString& name) const override;
};
