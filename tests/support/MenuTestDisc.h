#pragma once

#include "disc/DiscAuthoring.h"
#include "menu/MenuLayout.h"
#include "menu/MenuPageFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Small menu discs for tests, made the way a run makes them: the menu by the menu library's maker
// (pages drawn, their videos made by ffmpeg and spumux, the buttons wired), the titles and the
// menu put together by the disc's authoring project, written by its XML writer and handed to
// dvdauthor. Only the encodes are left out: the titles are ready DVD streams.

// Runs a menu step, its standard input and output connected to the step's files; returns the
// exit code (-1 when it did not start) and the step's messages.
int RunMenuStep(const MenuStep& step, QString* output = nullptr);

// Every step of every page, in order; false (with the failing step's messages) at the first
// that fails.
bool RunMenuPageSteps(const WrittenMenu& work, QString* output = nullptr);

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

// The disc of the titles (DVD streams of a second, in the list's order) in their title sets, with
// a menu of the standard and aspect made in work. tamper, when given, changes the authoring
// project before it is written: how a test builds a miswired disc.
MenuTestDisc MakeMenuTestDisc(const QString& work, const QStringList& titleStreams,
                              const QList<TestTitleSet>& titleSets, TvStandard standard, DvdAspect menuAspect,
                              const std::function<void(AuthoringProject&)>& tamper = {});
