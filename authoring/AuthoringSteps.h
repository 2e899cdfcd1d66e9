#pragma once

#include "authoring/BurnSettings.h"
#include "authoring/ProjectFile.h"
#include "conversion/DvdVideo.h"

#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>
#include <optional>

class ProgramStarter;

// The rules of the authoring steps, in the words the authoring dialog uses: the dialog and the
// command line walk the same road from a program stream to a DVD folder, an image and a burner.

// A target that already holds a DVD folder is refused: dvdauthor would add a second title set.
inline const QString kTargetNotEmptyMessage = QStringLiteral("Sorry this folder is not empty");
bool HoldsDvdFolder(const QString& target);

// Asked when the VOB check names broken rules.
inline const QString kVobRulesQuestion =
    QStringLiteral("The VOB does not keep DVD-Video's rules named in the log: players may refuse the disc "
                   "or show it wrongly. Author it anyway?");

// The disc's language when nobody names one: the authoring dialog's.
inline const QString kDefaultDiscLanguage = QStringLiteral("de");

// The project of one title: the stream, its target, its TV standard and aspect by the names the
// dialog lists them with, and its chapter marks from the stream's play time.
ProjectValues TitleProject(const QString& source, const QString& target, const QString& tvStandardName,
                           const QString& aspectName, const QString& pictureSize, const QString& language,
                           std::optional<qint64> playTimeMilliseconds);

// dvdauthor's environment: it refuses a project whose video manager names no TV standard unless
// told one in VIDEO_FORMAT.
QProcessEnvironment DvdauthorEnvironment(const QString& tvStandardName);

// Why an image run gave no image: mkisofs failed, or wrote nothing. Empty when the image is there.
QString ImageFailure(quint32 exitCode, const QString& image);

// Once the image is made, the DVD folder it was packed from goes: every file in VIDEO_TS and
// AUDIO_TS, then the two folders. Throws AppError when a folder cannot be removed.
void RemoveDvdFolders(const QString& target);

// Hands the image to the burner of the settings, started on its own. Empty when it started or
// no burner is set up; otherwise the line that says why it did not start. A parameter template
// that cannot be filled throws the formatter's error.
QString StartBurner(ProgramStarter& starter, const BurnSettings& burner, const QString& image);
