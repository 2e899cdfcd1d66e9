# The source's tracks: the language table, subtitle text in its encodings and formats, the
# files beside a source, the probe's JSON, the commands and the spumux and dvdauthor lines.
tamsel_test(tracks/LanguageCodesTest unit)
tamsel_test(tracks/SubtitleDecodingTest unit)
tamsel_test(tracks/SubtitleTextTest unit)
tamsel_test(tracks/SubtitleFilesBesideTest unit)
tamsel_test(tracks/StreamProbeTest unit)
tamsel_test(tracks/SubtitleCommandsTest unit)
# The subtitle pictures are drawn by the menu library (Qt GUI).
if(TARGET tamsel_menu)
  # The pictures need fonts, so a QGuiApplication: the gui kind's main gives one, offscreen.
  tamsel_test(tracks/SubtitlePictureTest gui)
  target_link_libraries(test_SubtitlePictureTest PRIVATE tamsel_menu)
  # A Matroska source with two sound tracks and two subtitle tracks and a Windows-1252 file beside
  # it, probed, drawn, muxed with spumux and read back with spuunmux: real tools, and a
  # QGuiApplication for the fonts, without the windows.
  add_executable(test_SubtitleToolsTest tracks/SubtitleToolsTest.cpp support/GuiTestMain.cpp)
  target_link_libraries(test_SubtitleToolsTest PRIVATE tamsel_test_core tamsel_menu Qt6::Widgets)
  gtest_discover_tests(test_SubtitleToolsTest
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS tools)
endif()
# The tracks on a disc: probed by the command line, chosen per title, encoded and muxed.
tamsel_test(tracks/ProbeTracksTest tools)
add_dependencies(test_ProbeTracksTest tamsel)
