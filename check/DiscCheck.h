#pragma once

#include "check/DiscCheckPlan.h"
#include "check/DiscNavigation.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QProcess;
class QTimer;

// A disc checked as a player left alone plays it (see DiscWalk), in a child process
// (tamsel-disc-player, installed beside tamsel): libdvdnav aborts on some malformed discs and
// can spin for ever inside a chain of commands, and either is a fault of the disc in the report,
// never a crash or a hang of Tamsel. An action that ends the child or outlasts its time is noted
// and the child is started again past it, so the rest of the disc is still played.
struct DiscCheckRequest {
    QString disc;                       // a DVD folder, an image or a device
    std::optional<DiscCheckPlan> plan;  // for a disc Tamsel made: what it should be
    QString programFolder;              // where tamsel-disc-player is
    int secondsPerAction = 60;          // a player's action that takes longer hangs
    qint64 blocksPerAction = 2000000;   // blocks one action may read before it is a loop
};

struct DiscCheckReport {
    DiscNavigation navigation;
    QStringList faults; // sentences; the first is why the disc could not be read, when it could not
    bool readable() const { return navigation.error.isEmpty(); }
    bool passed() const { return readable() && faults.isEmpty(); }
};

// The report as one object: "disc", "firstPlay", "titles", "menus", "faults" (and "error" when the
// disc could not be read).
QJsonObject DiscCheckJson(const DiscCheckReport& report);

inline constexpr const char* kDiscPlayerProgram = "tamsel-disc-player";

class DiscCheck : public QObject {
    Q_OBJECT
public:
    explicit DiscCheck(DiscCheckRequest request, QObject* parent = nullptr);
    ~DiscCheck() override;

    // Everything after is reported by signals, ending with finished().
    void start();
    // Ends the player; reports nothing more.
    void stop();

signals:
    // The action the player has begun: "button 2 of page 1", "title 3", ...; total grows as
    // pages are found.
    void progress(int done, int total, const QString& action);
    void finished(const DiscCheckReport& report);

private:
    void runPlayer();
    void onOutput();
    void onPlayerEnded();
    void onActionTimedOut();
    void finish(DiscNavigation navigation);
    void fail(const QString& error);

    DiscCheckRequest request_;
    QProcess* player_ = nullptr;
    QTimer* actionTimer_ = nullptr;
    QByteArray pending_;
    QString action_;
    std::optional<DiscNavigation> navigation_;
    QJsonObject known_;
    bool timedOut_ = false;
    bool running_ = false;
    int runs_ = 0;
};

// The whole check at once, in an event loop of its own (a QCoreApplication must exist).
DiscCheckReport CheckDisc(const DiscCheckRequest& request);
