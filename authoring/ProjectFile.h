#pragma once

#include <QByteArray>
#include <QString>

// What the dvdauthor project takes from the dialog's boxes.
struct ProjectValues {
    QString target;       // Edit2: where dvdauthor builds VIDEO_TS and AUDIO_TS
    QString tvStandard;   // ComboBox1 text
    QString aspect;       // ComboBox2 text
    bool widescreen = false; // ComboBox2 at "16:9"
    QString pictureSize;  // Edit3
    QString language;     // Edit4
    QString source;       // Edit1
    QString chapters = QStringLiteral("00:00:00.00"); // where the title's chapters begin (ChapterMarks)
};

// The project: an empty video manager, one title set with one title, the whole source with its
// chapter marks and an "exit" after it. Sixteen lines, each ended by CR LF, in UTF-8 as the first
// line declares.
QByteArray ProjectFileText(const ProjectValues& values);

// Creates or overwrites the file; throws AppError when it cannot be created or written.
void WriteProjectFile(const QString& fileName, const ProjectValues& values);
