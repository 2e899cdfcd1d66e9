#pragma once

#include "menu/MenuLayout.h"
#include "menu/MenuPagePainter.h"
#include "menu/MenuVideoCommands.h"

#include <QList>
#include <QString>
#include <QStringList>

// Everything a menu's pages need before the tools run: each page's picture, its button layers
// and spumux descriptions written into a work folder, and the steps that turn them into the
// page's menu video (ffmpeg's still MPEG, then spumux once per subpicture stream).

struct MenuPageFiles {
    QString image;            // the page in the frame's pixels (PNG)
    QStringList layers;       // highlight and select; a 16:9 page adds the letterbox pair
    QStringList spumuxXml;    // one per subpicture stream
    QString video;            // the page's menu video with its buttons: what the <vob> plays
    QList<MenuStep> steps;    // in order; each step's output is the next one's input
};

struct WrittenMenu {
    QString error;            // why the files could not be written; nothing else is set then
    QList<MenuPageFiles> pages;

    bool failed() const { return !error.isEmpty(); }
    QStringList pageVideos() const;
};

// Writes the files of every page into folder (which must exist), named "menu-<page>-...", and
// returns them with their steps. Paths are absolute: spumux reads the layers from where its
// description says.
// ffmpeg and spumux name the programs the steps run.
WrittenMenu WriteMenuPageFiles(const MenuLayout& layout, const MenuPageContent& content, const MenuAudio& audio,
                       const QString& folder, const QString& ffmpeg = QStringLiteral("ffmpeg"),
                       const QString& spumux = QStringLiteral("spumux"));
