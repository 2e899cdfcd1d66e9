/*
 * Lays out and draws the disc menu from a DiscMenuRequest and, for the disc run, turns it into
 * tool steps and dvdauthor menus. Title pictures are taken by ffmpeg steps into numbered files in
 * the request's folder and read back by index; any picture not yet taken comes back as a null
 * image. buildMenu lays out the titles, gathers content and notes, produces the page files and
 * wires the pages to the disc's titles. It stops with an error at the first stage that fails.
 */
#include "menu/DrawnDiscMenus.h"

#include "menu/DvdauthorMenus.h"
#include "menu/MenuTheme.h"
#include "menu/MenuVideoCommands.h"
#include "menu/MenuPageFiles.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

MenuLayout DiscMenuLayout(const DiscMenuRequest& request)
{
    MenuLayoutRequest layout;
    for (const DiscMenuTitle& title : request.titles)
        layout.titleNames << title.name;
    layout.standard = request.standard;
    layout.aspect = request.aspect;
    layout.titlesPerPage = kMenuTitlesPerPage;
    return LayOutMenu(layout);
}

QString TitlePictureFile(const QString& folder, int index)
{
    // Numbered from 1: index 0 is kept as title-1.png.
    return QDir(folder).absoluteFilePath(QStringLiteral("title-%1.png").arg(index + 1));
}

ToolStep TitlePictureStep(const DiscMenuTitle& title, const QString& picture, const QString& programFolder)
{
    return {MenuThumbnailCommand(title.source, title.playTimeMs, picture, 216,
                                 ProgramToRun(programFolder, QStringLiteral("ffmpeg"))),
            {},
            {}};
}

QList<QImage> TitlePicturesIn(const QString& folder, int count)
{
    QList<QImage> pictures;
    for (int i = 0; i < count; ++i) {
        const QString file = TitlePictureFile(folder, i);
        // A missing or empty file gives a null image rather than an error.
        pictures << (QFileInfo(file).size() > 0 ? QImage(file) : QImage());
    }
    return pictures;
}

MenuPageContent DiscMenuContent(const DiscMenuRequest& request, const QList<QImage>& pictures, QStringList* notes)
{
    MenuPageContent content;
    content.discTitle = request.titleText;
    // An unknown theme name keeps the default theme and adds a note; an empty name keeps it
    // without one.
    if (const std::optional<MenuTheme> theme = MenuThemeNamed(request.settings.theme))
        content.theme = *theme;
    else if (!request.settings.theme.isEmpty() && notes)
        *notes << QStringLiteral("The menu has no theme \"%1\": it takes \"%2\".")
                      .arg(request.settings.theme, content.theme.name);
    if (!request.settings.background.isEmpty()) {
        QString why;
        content.background = LoadMenuBackground(request.settings.background, &why);
        if (content.background.isNull() && notes)
            *notes << QStringLiteral("%1; the menu shows its theme's background instead.").arg(why);
    }
    content.pictures = pictures;
    return content;
}

QList<QImage> DrawDiscMenuPages(const DiscMenuRequest& request, const QList<QImage>& pictures, QStringList* notes)
{
    const MenuLayout layout = DiscMenuLayout(request);
    QList<QImage> pages;
    // A refused layout yields no pages and no notes.
    if (layout.refused())
        return pages;
    const MenuPageContent content = DiscMenuContent(request, pictures, notes);
    if (notes)
        *notes << MenuTextNotes(layout, content);
    for (const MenuPage& page : layout.pages)
        pages << DrawMenuPageAsShown(layout, page.number, content);
    return pages;
}

QList<ToolStep> DrawnDiscMenus::pictureSteps(const DiscMenuRequest& request) const
{
    QList<ToolStep> steps;
    for (int i = 0; i < int(request.titles.size()); ++i)
        steps << TitlePictureStep(request.titles[i], TitlePictureFile(request.folder, i), request.programFolder);
    return steps;
}

DiscMenuBuild DrawnDiscMenus::buildMenu(const DiscMenuRequest& request) const
{
    DiscMenuBuild build;
    const MenuLayout layout = DiscMenuLayout(request);
    // Each failing stage returns with error set and no steps or menus; notes gathered before it
    // stay.
    if (layout.refused()) {
        build.error = QStringLiteral("The menu cannot be laid out: %1").arg(layout.refusal);
        return build;
    }
    const MenuPageContent content =
        DiscMenuContent(request, TitlePicturesIn(request.folder, int(request.titles.size())), &build.notes);
    build.notes << MenuTextNotes(layout, content);
    // ffmpeg and spumux are located through ProgramToRun in the request's program folder; the page
    // videos this yields feed the wiring.
    const WrittenMenu work = WriteMenuPageFiles(layout, content, MenuAudio{request.audioChannels, request.audioKbps},
                                        request.folder, ProgramToRun(request.programFolder, QStringLiteral("ffmpeg")),
                                        ProgramToRun(request.programFolder, QStringLiteral("spumux")));
    if (work.failed()) {
        build.error = work.error;
        return build;
    }
    MenuWiring wiring;
    wiring.discTitles = request.discTitles;
    wiring.pageVideos = work.pageVideos();
    wiring.standard = request.standard;
    wiring.aspect = request.aspect;
    WiredMenus wired = WireDiscMenus(layout, wiring);
    if (wired.failed()) {
        build.error = QStringLiteral("The menu cannot be wired: %1").arg(wired.error);
        return build;
    }
    // Steps are appended page by page, in page order.
    for (const MenuPageFiles& page : work.pages)
        build.steps << page.steps;
    build.menus = std::move(wired.menus);
    return build;
}
