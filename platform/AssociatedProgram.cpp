#include "platform/AssociatedProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <cstring>
#include <memory>

// GIO's headers use "signals" as a field name, which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
struct StrvDeleter {
    void operator()(gchar** list) const { g_strfreev(list); }
};
struct ObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

using GText = std::unique_ptr<gchar, GFreeDeleter>;

// The bare program of a desktop entry (taken over), or empty.
QString ProgramOf(GAppInfo* rawApplication)
{
    const std::unique_ptr<GAppInfo, ObjectDeleter> application(rawApplication);
    if (!application)
        return QString();
    // Not g_app_info_get_executable: it cuts a quoted path with blanks at its first blank.
    const char* commandLine = g_app_info_get_commandline(application.get());
    if (commandLine == nullptr)
        return QString();
    return ProgramOfCommandLine(QFile::decodeName(commandLine));
}

} // namespace

QString ProgramOfCommandLine(const QString& commandLine)
{
    const QByteArray line = QFile::encodeName(commandLine);
    gchar** rawWords = nullptr;
    if (!g_shell_parse_argv(line.constData(), nullptr, &rawWords, nullptr))
        return QString();
    const std::unique_ptr<gchar*, StrvDeleter> words(rawWords);
    const gchar* program = words.get()[0];
    if (program == nullptr || *program == '\0')
        return QString();
    // A path is taken as it stands: if it is gone, starting it fails and the user is told.
    if (std::strchr(program, '/') != nullptr)
        return QFile::decodeName(program);
    const GText found(g_find_program_in_path(program));
    return found ? QFile::decodeName(found.get()) : QString();
}

QString FindAssociatedProgram(const QString& fileName)
{
    if (fileName.isEmpty())
        return QString();
    const QByteArray name = QFile::encodeName(fileName);
    gboolean uncertain = FALSE;
    const GText contentType(g_content_type_guess(name.constData(), nullptr, 0, &uncertain));
    // A name the MIME database does not know has no type that anything could be on record for.
    if (!contentType || g_content_type_is_unknown(contentType.get()))
        return QString();

    return ProgramOf(g_app_info_get_default_for_type(contentType.get(), FALSE));
}

QString FindSchemeHandler(const QString& scheme)
{
    // Only a plain scheme name is looked up: anything else would name another kind of type.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
    if (!plain.match(scheme).hasMatch())
        return QString();
    return ProgramOf(g_app_info_get_default_for_uri_scheme(scheme.toLatin1().constData()));
}
