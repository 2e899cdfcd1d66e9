/*
 * Runs the menu's tools one after another from the event loop. The maker's picture steps come
 * first; once they have all ended, the page steps from buildMenu are appended to the same list.
 * step_ indexes that list and pictureSteps_ marks where the pages begin, so a failure before that
 * mark costs only a picture while one after it ends the run. Every emit is followed by a check of
 * running_, because a connected slot may call stop().
 */
#include "disc/DiscMenuStep.h"

#include "disc/ConsoleToolStep.h"

#include <QTimer>

DiscMenuStep::DiscMenuStep(DiscMenuStepRequest request, QObject* parent)
    : QObject(parent), request_(std::move(request))
{
}

DiscMenuStep::~DiscMenuStep()
{
    stop();
}

void DiscMenuStep::start()
{
    if (running_)
        return;
    running_ = true;
    steps_ = request_.maker->pictureSteps(request_.menu);
    pictureSteps_ = int(steps_.size());
    // A zero timer defers the first tool so nothing is emitted inside start(); the check skips it
    // if stop() came first.
    QTimer::singleShot(0, this, [this] {
        if (running_)
            next();
    });
}

void DiscMenuStep::stop()
{
    running_ = false;
    if (tool_) {
        tool_->stop();
        tool_->deleteLater();
        tool_ = nullptr;
    }
}

void DiscMenuStep::next()
{
    // This is also reached at once when there are no picture steps: with 0 pictures, the first
    // next() draws the pages.
    if (step_ == pictureSteps_ && !pagesBuilt_) {
        // Every picture there is has been taken: the pages can be drawn.
        DiscMenuBuild build = request_.maker->buildMenu(request_.menu);
        if (!build.error.isEmpty()) {
            end(build.error);
            return;
        }
        for (const QString& text : build.notes) {
            emit note(text);
            if (!running_)
                return;
        }
        pagesBuilt_ = true;
        steps_ << build.steps;
        menus_ = std::move(build.menus);
    }
    if (step_ >= steps_.size()) {
        end(QString());
        return;
    }
    // Progress counts the steps begun, so step 3 of 12 reports 0.25.
    emit progress(double(step_) / double(steps_.size()));
    if (!running_)
        return;
    tool_ = new ConsoleToolStep({steps_[step_], std::nullopt, nullptr}, this);
    connect(tool_, &ConsoleToolStep::line, this, &DiscMenuStep::toolLine);
    connect(tool_, &ConsoleToolStep::finished, this, &DiscMenuStep::onToolEnded);
    tool_->start();
}

void DiscMenuStep::onToolEnded(quint32 exitCode, const QString& notStarted)
{
    if (!running_)
        return;
    const QString tool = tool_->toolName();
    const QString lastLines = tool_->lastLines().sentence();
    tool_->deleteLater();
    tool_ = nullptr;
    // step_ advances whether the tool succeeded or not, so a failed picture is passed over rather
    // than retried.
    const int step = step_++;
    if (exitCode == 0 && notStarted.isEmpty()) {
        next();
        return;
    }
    const QString why = notStarted.isEmpty() ? QStringLiteral("ended with exit code %1").arg(exitCode)
                                             : QStringLiteral("could not be started: %1").arg(notStarted);
    if (step < pictureSteps_) {
        // A title without a picture still has its button, with a numbered placeholder.
        emit note(QStringLiteral("%1: no picture of it could be taken for the menu (%2 %3); its button shows its "
                                 "number instead.")
                      .arg(request_.titleNames.value(step), tool, why));
        if (running_)
            next();
        return;
    }
    end(QStringLiteral("The menu's video could not be made: %1 %2").arg(tool, why) + lastLines);
}

void DiscMenuStep::end(const QString& error)
{
    running_ = false;
    emit finished(error, error.isEmpty() ? menus_ : std::nullopt);
}
