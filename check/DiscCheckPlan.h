#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a disc Tamsel made should do, from its plan: each title as encoded and where its button
// is. A check given one compares the played disc with it.
struct PlannedTitle {
    int title = 0;          // the disc's title number
    QString label;          // the button's caption, for the messages
    double seconds = 0;     // the encode's length
    QStringList audio;      // two-letter languages the title must offer
    QStringList subtitles;
    int page = 0;           // the menu page of its button (the check's numbering); 0: no menu
    int button = 0;
};

struct DiscCheckPlan {
    QList<PlannedTitle> titles; // in the disc's order, which Play all follows
    int playAllPage = 0;        // 0: no Play all button
    int playAllButton = 0;
};
