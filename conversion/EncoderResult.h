#pragma once

#include "conversion/PlayTime.h"

#include <QString>
#include <QStringList>

// Whether an encoder's run gave what it was asked for. An exit code of 0 is not enough: an
// encoder that refuses its options may end with 0 and write nothing, and one that reads a
// damaged source ends with 0 where the data ends.

// Whether the file is there and holds something.
bool WroteOutput(const QString& file);

// Whether a result falls so far short of its source that part of the source is lost: by more
// than 2 s and more than 5 % of the source's play time.
bool FallsShort(qint64 sourceMilliseconds, qint64 resultMilliseconds);

struct ConversionVerdict {
    bool succeeded = false;
    // What the memo says beyond the exit code; empty for a success and for a non-zero exit code.
    QStringList failureLines;
};

// The verdict on a conversion that ended with the exit code. The source's play time is the
// probe's when the probe read this very source, otherwise MediaInfo's now; a length that
// cannot be read is not held against the result.
ConversionVerdict JudgeConversion(quint32 exitCode, const QString& outputFile, const QString& sourceFile,
                                  const ProbedPlayTime& probed);

// Why a preview can not be played (the encoder failed or wrote nothing); empty when it can.
QString PreviewFailure(quint32 exitCode, const QString& previewFile);
