#include "authoring/BurnerArguments.h"

#include "authoring/ShellWords.h"
#include "platform/TextFormat.h"

QStringList BurnerArguments(const QString& paramsTemplate, const QString& imageName)
{
    const QList<FormatArg> values = {imageName};
    // The whole template first: its directives decide what it may ask for.
    FormatText(paramsTemplate, values);
    QStringList arguments;
    for (const QString& word : SplitShellWords(paramsTemplate))
        arguments << FormatText(word, values);
    return arguments;
}
