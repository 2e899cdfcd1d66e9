#pragma once

#include "disc/DiscMenuMaker.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class ConsoleToolStep;

// The disc's menu: the titles' pictures taken, the pages drawn by the maker, their videos made.
// A picture that cannot be taken costs only the picture (its button shows the title's number);
// a page that cannot be made ends the step.
struct DiscMenuStepRequest {
    DiscMenuRequest menu;
    std::shared_ptr<const DiscMenuMaker> maker;
    QStringList titleNames; // "Title 1 \"film\"", for messages, in the disc's order
};

class DiscMenuStep : public QObject {
    Q_OBJECT
public:
    explicit DiscMenuStep(DiscMenuStepRequest request, QObject* parent = nullptr);
    ~DiscMenuStep() override;

    // Everything after is reported by signals, ending with finished(); the reports come from
    // the event loop, never from inside start() or stop().
    void start();
    // Ends the running tool; reports nothing more.
    void stop();

signals:
    void note(const QString& text);
    void toolLine(const QString& line);
    // The share of the menu's tools that have run, 0 to 1.
    void progress(double done);
    // error: why the menu could not be made; empty when menus holds it.
    void finished(const QString& error, const std::optional<AuthoredMenus>& menus);

private:
    void next();
    void onToolEnded(quint32 exitCode, const QString& notStarted);
    void end(const QString& error);

    DiscMenuStepRequest request_;
    QList<ToolStep> steps_;
    int step_ = 0;
    int pictureSteps_ = 0;
    bool pagesBuilt_ = false;
    std::optional<AuthoredMenus> menus_;
    ConsoleToolStep* tool_ = nullptr;
    bool running_ = false;
};
