#include "windows/SystemShutdown.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>

bool LogindShutdown::powerOff()
{
    QDBusInterface logind(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                          QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (logind.isValid()) {
        // The argument asks logind to let a polkit agent ask for a password when one is needed.
        const QDBusMessage reply = logind.call(QStringLiteral("PowerOff"), true);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return QProcess::execute(QStringLiteral("systemctl"), {QStringLiteral("poweroff")}) == 0;
}
