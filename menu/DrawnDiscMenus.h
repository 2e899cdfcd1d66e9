#pragma once

#include "disc/DiscMenuMaker.h"
#include "menu/MenuLayout.h"
#include "menu/MenuPagePainter.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The disc's menu drawn by the menu library for the core's request. The run, `tamsel disc
// --menu-preview` and the disc window's preview all lay out and draw the pages through these
// functions, so that what the window shows is what the player shows. Needs a QGuiApplication.

// The pages of the request's titles.
MenuLayout DiscMenuLayout(const DiscMenuRequest& request);

// Where the picture of the title at index (from 0) is kept in folder.
QString TitlePictureFile(const QString& folder, int index);

// ffmpeg taking the title's picture, about a tenth into it.
ToolStep TitlePictureStep(const DiscMenuTitle& title, const QString& picture, const QString& programFolder);

// The pictures taken into folder, in the titles' order; a null image for one not taken.
QList<QImage> TitlePicturesIn(const QString& folder, int count);

// What the pages show: the title text, the theme (the default one for a name no theme has)
// and the user's background, which, when it cannot be read, leaves the theme's with a note.
MenuPageContent DiscMenuContent(const DiscMenuRequest& request, const QList<QImage>& pictures,
                                QStringList* notes = nullptr);

// Every page as the player will show it (square pixels of the screen's shape): what a preview
// shows. Nothing when the titles cannot be laid out (no titles, more than 99).
QList<QImage> DrawDiscMenuPages(const DiscMenuRequest& request, const QList<QImage>& pictures,
                                QStringList* notes = nullptr);

class DrawnDiscMenus : public DiscMenuMaker {
public:
    QList<ToolStep> pictureSteps(const DiscMenuRequest& request) const override;
    DiscMenuBuild buildMenu(const DiscMenuRequest& request) const override;
};
