#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <optional>

// What /proc tells of a process: its state letter and its process group; nothing when it is gone.
struct ProcessStat {
    char state = '?';
    qint64 group = 0;
};

inline std::optional<ProcessStat> ReadProcessStat(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readAll();
    // The command name in parentheses may hold blanks; the fields after it do not.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 3)
        return std::nullopt;
    return ProcessStat{fields[0].isEmpty() ? '?' : fields[0][0], fields[2].toLongLong()};
}

// A zombie has ended: it only waits for its parent to take its exit code.
inline bool ProcessEnded(qint64 pid)
{
    const std::optional<ProcessStat> stat = ReadProcessStat(pid);
    return !stat || stat->state == 'Z';
}

// The processes of a process group that have not ended.
inline QList<qint64> LivingMembersOfGroup(qint64 group)
{
    QList<qint64> members;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const std::optional<ProcessStat> stat = ReadProcessStat(pid);
        if (stat && stat->group == group && stat->state != 'Z')
            members << pid;
    }
    return members;
}

// The signals a process has handlers for, as the mask /proc shows: bit n-1 for signal n.
inline quint64 CaughtSignals(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}
