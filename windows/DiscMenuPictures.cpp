/*
 * Takes the titles' preview pictures one at a time into a temporary folder, running the command
 * from TitlePictureStep through a single LineRunner. want rebuilds the queue from the titles that
 * have no picture yet and starts work if nothing is running. Each end of a run stores the image,
 * or a null one on failure, under the title's key, deletes the file, emits pictureTaken and starts
 * the next title. taking_ holds the current key and also serves as the busy flag.
 */
#include "windows/DiscMenuPictures.h"

#include "menu/DrawnDiscMenus.h"
#include "platform/LineRunner.h"

#include <QDir>
#include <QFile>

DiscMenuPictures::DiscMenuPictures(QString programFolder, QObject* parent)
    : QObject(parent), programFolder_(std::move(programFolder))
{
}

DiscMenuPictures::~DiscMenuPictures()
{
    // A run still going is stopped when this object is destroyed.
    if (runner_)
        runner_->stop();
}

QString DiscMenuPictures::keyOf(const DiscTitle& title)
{
    // The key joins the source and the play time, so the same file with a different length counts
    // as another title.
    return title.source + QLatin1Char('\n') + QString::number(title.facts.playTimeMs);
}

void DiscMenuPictures::want(const QList<DiscTitle>& titles)
{
    queue_.clear();
    for (const DiscTitle& title : titles) {
        const QString key = keyOf(title);
        // Titles that already have an entry, including failed ones, are skipped, as is the title
        // being taken now. The queue is rebuilt on each call, so titles no longer wanted drop out.
        if (!pictures_.contains(key) && key != taking_)
            queue_ << title;
    }
    if (taking_.isEmpty())
        takeNext();
}

QImage DiscMenuPictures::picture(const DiscTitle& title) const
{
    return pictures_.value(keyOf(title));
}

bool DiscMenuPictures::busy() const
{
    return !taking_.isEmpty();
}

void DiscMenuPictures::takeNext()
{
    // Without a usable temporary folder nothing is started: the queue stays and busy() stays
    // false.
    if (queue_.isEmpty() || !folder_.isValid())
        return;
    const DiscTitle title = queue_.takeFirst();
    taking_ = keyOf(title);
    // taken_ counts up, so each picture gets its own file name: picture-1.png, picture-2.png and
    // so on.
    takingFile_ = QDir(folder_.path()).filePath(QStringLiteral("picture-%1.png").arg(++taken_));
    const ToolStep step =
        TitlePictureStep({title.source, title.name, title.facts.playTimeMs}, takingFile_, programFolder_);
    if (!runner_) {
        runner_ = new LineRunner(this);
        // Queued: the next picture is started outside the runner's own report of the end.
        connect(
            runner_, &LineRunner::ended, this,
            [this](quint32 exitCode, const QString&) {
                // A picture that cannot be taken stays a placeholder; it is not tried again.
                pictures_.insert(taking_, exitCode == 0 ? QImage(takingFile_) : QImage());
                // The file is read into the image first and only then deleted.
                QFile::remove(takingFile_);
                taking_.clear();
                emit pictureTaken();
                takeNext();
            },
            Qt::QueuedConnection);
    }
    runner_->setCommand(step.command.program, step.command.arguments);
    runner_->start();
}
