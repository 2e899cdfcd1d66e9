# The windows, offscreen: the main window, the authoring dialog, the disc window.
tamsel_tests(test_windows_gui gui COST 30
  CaptionFitTest.cpp
  MainWindowTest.cpp
  MessageBoxTest.cpp
  ScaleGeometryWindowTest.cpp
  SpinEditTest.cpp
  SourcePickTest.cpp
  ConversionRunTest.cpp
  DiscForecastTest.cpp
  SizeSamplingWindowTest.cpp
  FfmpegConversionTest.cpp
  BreakConversionTest.cpp
  MencoderConversionTest.cpp
  PreviewTest.cpp
  HandoffTest.cpp
  AuthoringDialogTest.cpp
  AuthoringRoadTest.cpp
  CommandLineDefaultsTest.cpp
  DiscWindowTest.cpp
  # The window asks what the command line asks (it links the command line's library).
  DiscWindowRunTest.cpp
  DiscTrackListTest.cpp
  DiscWindowTracksTest.cpp
  # The menu's preview is compared with the pages the program draws without a display.
  DiscMenuPanelTest.cpp
  # Discs checked by the player beside the program; good ones made as a run makes them.
  DiscCheckPanelTest.cpp)
target_link_libraries(test_windows_gui PRIVATE tamsel_cli tamsel_test_dvdplayer)
add_dependencies(test_windows_gui tamsel tamsel-disc-player)
