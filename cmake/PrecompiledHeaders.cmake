# Qt's headers are most of what each of the program's files compiles: they are compiled once per
# kind of library (Qt Core, Qt GUI, Qt Widgets) and the libraries of that kind reuse them. A
# precompiled header only saves time; TAMSEL_PCH=OFF builds without, which shows a file that does
# not include what it uses.
option(TAMSEL_PCH "Precompiled headers for the program and the tests" ON)
if(NOT TAMSEL_PCH)
  return()
endif()

set(tamsel_pch_core
  <QByteArray> <QDir> <QFile> <QFileInfo> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QObject>
  <QProcess> <QRegularExpression> <QString> <QStringList> <QTimer>
  <algorithm> <cmath> <functional> <memory> <optional> <vector>)
# The core's libraries, Qt Core alone; the platform has its own, since GIO compiles it with -pthread
# (a header is reused only under the same flags: -Winvalid-pch tells when it is not).
target_precompile_headers(tamsel_platform PRIVATE ${tamsel_pch_core})
target_precompile_headers(tamsel_mediainfo PRIVATE ${tamsel_pch_core})
foreach(library tamsel_conversion tamsel_authoring tamsel_tracks tamsel_disc tamsel_check)
  target_precompile_headers(${library} REUSE_FROM tamsel_mediainfo)
endforeach()
# Drawing without widgets, and the command line on top of it.
target_precompile_headers(tamsel_menu PRIVATE ${tamsel_pch_core} <QColor> <QFont> <QImage> <QPainter> <QPainterPath>)
target_precompile_headers(tamsel_cli REUSE_FROM tamsel_menu)
# The windows.
target_precompile_headers(tamsel_windows PRIVATE ${tamsel_pch_core}
  <QCheckBox> <QComboBox> <QImage> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QStatusBar> <QVBoxLayout> <QWidget>)
