# The source's tracks: the language table, subtitle text in its encodings and formats, the
# files beside a source, the probe's JSON, the commands and the spumux and dvdauthor lines.
tamsel_tests(test_tracks_unit unit
  LanguageCodesTest.cpp
  SubtitleDecodingTest.cpp
  SubtitleTextTest.cpp
  SubtitleFilesBesideTest.cpp
  StreamProbeTest.cpp
  SubtitleCommandsTest.cpp)

# The subtitle pictures are drawn by the menu library (Qt GUI), with fonts, so a QGuiApplication.
tamsel_tests(test_tracks_gui gui
  SubtitlePictureTest.cpp)
target_link_libraries(test_tracks_gui PRIVATE tamsel_menu)

tamsel_tests(test_tracks_tools tools MAIN drawing
  # The tracks on a disc: probed by the command line, chosen per title, encoded and muxed.
  ProbeTracksTest.cpp
  # A Matroska source with two sound tracks and two subtitle tracks and a Windows-1252 file beside
  # it, probed, drawn, muxed with spumux and read back with spuunmux.
  SubtitleToolsTest.cpp)
target_link_libraries(test_tracks_tools PRIVATE tamsel_menu)
add_dependencies(test_tracks_tools tamsel)
