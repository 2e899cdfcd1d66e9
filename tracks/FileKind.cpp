/*
 * Names what stands at a path for a refusal message. Missing and unreachable paths share one
 * phrase, a plain file is "a file", and every other kind takes KindName's text.
 */
#include "tracks/FileKind.h"

#include "conversion/SourceFile.h"

QString SpecialFileKind(const QString& path)
{
    const PathFacts facts = FactsOfPath(path);
    switch (facts.kind) {
    case PathFacts::Kind::Missing:
    case PathFacts::Kind::Unreachable:
        return QStringLiteral("nothing that can be read");
    case PathFacts::Kind::File:
        return QStringLiteral("a file");
    default:
        return KindName(facts.kind);
    }
}
