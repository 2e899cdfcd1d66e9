// tamsel-disc-player: plays a disc as a player left alone does and writes what it did as JSON
// lines on standard output. It runs libdvdnav, which aborts on some malformed discs and can spin
// for ever in a chain of commands, so Tamsel runs it as a child of its own (DiscCheck) and never
// loads the library itself.
//
//   tamsel-disc-player [--blocks N] [--known JSON] DISC
//
// Before each action: {"doing": NAME, "done": N, "total": M}; at the end: {"navigation": {...}}.
// --known gives actions that ended an earlier run, {NAME: landing}: they are not run again.

#include "check/DiscWalk.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

void writeLine(const QJsonObject& object)
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int usage(const char* why)
{
    std::fprintf(stderr, "tamsel-disc-player: %s\nUsage: tamsel-disc-player [--blocks N] [--known JSON] DISC\n", why);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    WalkOptions options;
    QString disc;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--blocks") && i + 1 < arguments.size()) {
            bool ok = false;
            options.blockBudget = arguments[++i].toLongLong(&ok);
            if (!ok || options.blockBudget < 1)
                return usage("--blocks needs a positive number");
        } else if (argument == QLatin1String("--known") && i + 1 < arguments.size()) {
            const QJsonObject known = QJsonDocument::fromJson(arguments[++i].toUtf8()).object();
            for (auto entry = known.begin(); entry != known.end(); ++entry)
                options.known.insert(entry.key(), LandingFromJson(entry.value().toObject()));
        } else if (argument == QLatin1String("--") && i + 1 == arguments.size() - 1) {
            disc = arguments[++i];
        } else if (disc.isEmpty() && !argument.startsWith(QLatin1Char('-'))) {
            disc = argument;
        } else {
            return usage("unexpected argument");
        }
    }
    if (disc.isEmpty())
        return usage("no DISC given");
    const DiscNavigation navigation = WalkDisc(disc, options, [](const QString& action, int done, int total) {
        writeLine(QJsonObject{{"doing", action}, {"done", done}, {"total", total}});
    });
    writeLine(QJsonObject{{"navigation", NavigationJson(navigation)}});
    return 0;
}
