/*
 * Builds the texts asked or refused before an encoder starts, with CRLF line breaks and the
 * target's name set in by arg.
 */
#include "conversion/ConversionQuestions.h"

std::optional<ConversionQuestion> LowBitrateQuestion(int videoBitrate, Quality quality)
{
    // Each threshold goes with one quality only: 3600 kbit/s asks nothing at Good but a warning
    // question at VeryHigh.
    if (videoBitrate < 3500 && quality == Quality::Good)
        return ConversionQuestion{QStringLiteral("VBitrate less than 3500 not recommend\r\nContinue?"), false};
    if (videoBitrate < 4000 && quality == Quality::VeryHigh)
        return ConversionQuestion{QStringLiteral("Bitrate less than 4000 and high quality? \r\n"
                                                 "Sorry but this is big bullshit\r\nContinue?"),
                                  true};
    return std::nullopt;
}

QString SameFileRefusal(const QString& outputFile)
{
    return QStringLiteral("The target is the source file itself:\r\n%1\r\nChoose another target.").arg(outputFile);
}

QString OverwriteQuestion(const QString& outputFile)
{
    return QStringLiteral("The target file already exists:\r\n%1\r\nOverwrite it?").arg(outputFile);
}
