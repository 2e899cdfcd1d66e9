#pragma once

#include "menu/ButtonLayers.h"
#include "menu/MenuLayout.h"

#include <QByteArray>
#include <QString>

// What spumux reads to put a page's buttons into the menu's video: one subpicture shown from
// the start until the menu ends, its highlight and select layers, and each button with its
// rectangle and explicit neighbours, so that no button is left to spumux's own guesses.
//
// A 16:9 menu carries two subpicture streams, the widescreen one (stream 0, the button areas as
// laid out) and the letterbox one (stream 1, the areas squeezed to 3/4 height): spumux runs once
// for each, with "-s 0" and "-s 1". The buttons keep their names in both, which is how dvdauthor
// pairs them.
QByteArray SpumuxXml(const MenuPage& page, const QSize& frame, TvStandard standard, SubpictureShape shape,
                     const QString& highlightFile, const QString& selectFile);

// The stream a shape is muxed into: 0 for the full one, 1 for the letterbox one.
int SubpictureStream(SubpictureShape shape);
