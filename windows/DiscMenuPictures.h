#pragma once

#include "disc/DiscProject.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

class LineRunner;

// The titles' pictures for the menu's preview, taken in the background one at a time with the
// run's own command (ffmpeg, about a tenth into the title), so that the window never waits and
// the preview shows the pictures the disc will have. A title is known by its source and length.
class DiscMenuPictures : public QObject {
    Q_OBJECT
public:
    explicit DiscMenuPictures(QString programFolder, QObject* parent = nullptr);
    ~DiscMenuPictures() override;

    // The pictures wanted now: those not taken yet are queued, in the titles' order.
    void want(const QList<DiscTitle>& titles);
    // The title's picture; a null image until it is taken (or when it cannot be).
    QImage picture(const DiscTitle& title) const;
    // Whether pictures are still being taken.
    bool busy() const;

signals:
    void pictureTaken();

private:
    static QString keyOf(const DiscTitle& title);
    void takeNext();

    QString programFolder_;
    QTemporaryDir folder_;
    QHash<QString, QImage> pictures_;  // taken, or null when it could not be
    QList<DiscTitle> queue_;
    QString taking_;                   // the key of the picture being taken
    QString takingFile_;
    int taken_ = 0;
    LineRunner* runner_ = nullptr;
};
