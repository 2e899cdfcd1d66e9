#pragma once

#include "menu/DvdauthorMenus.h"
#include "menu/MenuLayout.h"
#include "menu/MenuPagePainter.h"
#include "menu/MenuVideoCommands.h"
#include "menu/MenuWork.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Small menu discs for tests, put together from the menu library's pieces and dvdauthor the way
// the disc's authoring does it: the pages made by ffmpeg and spumux, the video manager holding
// the menu, each title set its root menu and its titles with the menu's end commands.

// Runs a menu step, its standard input and output connected to the step's files; returns the
// exit code (-1 when it did not start) and the step's messages.
int RunMenuStep(const MenuStep& step, QString* output = nullptr);

// Every step of every page, in order; false (with the failing step's messages) at the first
// that fails.
bool RunMenuWork(const MenuWork& work, QString* output = nullptr);

// A title set of the test disc: its aspect and its titles (places in the disc's list).
struct TestTitleSet {
    DvdAspect aspect = DvdAspect::Standard4x3;
    QList<int> entries;
};

struct MenuTestDisc {
    QString dvdFolder;       // what dvdauthor made; empty when something failed
    MenuLayout layout;
    QList<int> discTitles;   // the disc's number of each title in the list's order
    QString failure;         // what failed, with the tool's messages
};

// The disc of the titles (DVD streams, in the list's order) in their title sets, with a menu of
// the standard and aspect made in work. tamper, when given, changes the wired menus before they
// are written: how a test builds a miswired disc (a root menu without commands leaves the title
// sets without menus).
MenuTestDisc MakeMenuTestDisc(const QString& work, const QStringList& titleStreams, const QList<TestTitleSet>& titleSets,
                              TvStandard standard, DvdAspect menuAspect,
                              const std::function<void(DiscMenus&)>& tamper = {});
