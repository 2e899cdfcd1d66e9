/*
 * Adapts DrawSubtitleStream to the SubtitleDrawer interface, moving its cues, notes and error
 * unchanged into the returned SubtitlePictures.
 */
#include "menu/DrawnSubtitles.h"

#include "menu/SubtitlePicture.h"

SubtitlePictures DrawnSubtitles::draw(const QList<SubtitleCue>& cues, TvStandard standard, DvdAspect aspect,
                                      const QString& folder, const QString& name) const
{
    DrawnSubtitleStream drawn = DrawSubtitleStream(cues, standard, aspect, folder, name);
    return {std::move(drawn.cues), std::move(drawn.notes), std::move(drawn.error)};
}
