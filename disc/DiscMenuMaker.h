#pragma once

#include "disc/DiscAuthoring.h"
#include "disc/DiscMenuSettings.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"
#include "platform/ToolStep.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The disc's menu as the run makes it. Its pages are drawn with Qt GUI, which the core does not
// have: whoever starts the run hands it a maker (the menu library's DrawnDiscMenus), and the run
// calls it twice, running the tools it asks for in its work folder with the runners it runs
// every other tool with: first the pictures of the titles, then, with them, the pages' videos.

struct DiscMenuTitle {
    QString source;
    QString name;
    qint64 playTimeMs = 0;
};

// Everything the maker needs to know of the disc.
struct DiscMenuRequest {
    QList<DiscMenuTitle> titles;   // in the disc's order
    QList<int> discTitles;         // the disc's number of each, as dvdauthor numbers them
    QString titleText;             // at the top of every page
    DiscMenuSettings settings;
    TvStandard standard = TvStandard::Pal;
    DvdAspect aspect = DvdAspect::Standard4x3;
    int audioChannels = 2;         // the menu's silent sound: the titles' format
    int audioKbps = 192;
    QString folder;                // where the menu's files go; it exists
    QString programFolder;         // ffmpeg and spumux are looked for there first
};

// The request for the project as planned, its files in folder.
DiscMenuRequest DiscMenuRequestOf(const DiscProject& project, const DiscPlan& plan, const QString& folder,
                                  const QString& programFolder);

struct DiscMenuBuild {
    QString error;           // why the menu cannot be made; nothing else is set then
    QStringList notes;       // what the user should know: a background that could not be read
    QList<ToolStep> steps;   // in order: each page's still video, then its button layers muxed in
    AuthoredMenus menus;     // for the authoring project, once the steps have run
};

class DiscMenuMaker {
public:
    virtual ~DiscMenuMaker() = default;
    // The commands that take each title's picture into the request's folder. One that fails
    // costs the menu nothing but its picture: the page shows a placeholder there.
    virtual QList<ToolStep> pictureSteps(const DiscMenuRequest& request) const = 0;
    // Draws the pages with the pictures that were taken and writes their files; returns the
    // steps that make the pages' videos and the menu's wiring.
    virtual DiscMenuBuild buildMenu(const DiscMenuRequest& request) const = 0;
};
