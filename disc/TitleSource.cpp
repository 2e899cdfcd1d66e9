#include "disc/TitleSource.h"

#include "conversion/SourceFile.h"
#include "conversion/SourceProbe.h"

#include <QDir>

TitleSourceRead ReadTitleSource(const QString& source)
{
    if (const QString problem = SourceFileProblem(source); !problem.isEmpty())
        return {std::nullopt, problem};
    const SourceProbe probe = ProbeSource(source);
    if (probe.reached == SourceProbe::Reached::Nothing)
        return {std::nullopt,
                QStringLiteral("%1 cannot be probed: %2").arg(QDir::toNativeSeparators(source), probe.error)};
    // The probe's own error is a number parser's ("'' is not a valid integer value"): what the
    // prober read of the file says what it is.
    if (!probe.complete())
        return {std::nullopt, NoVideoReason(source)};
    TitleFacts facts = FactsOf(probe);
    if (facts.playTimeMs <= 0)
        return {std::nullopt, QStringLiteral("%1: its play time cannot be read").arg(QDir::toNativeSeparators(source))};
    return {std::move(facts), QString()};
}
