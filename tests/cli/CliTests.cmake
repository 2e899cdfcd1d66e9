# The command line: its options, plans and progress lines link its library; the runs start the
# built program itself.
tamsel_tests(test_cli_unit unit
  CommandLineTest.cpp
  ConvertPlanTest.cpp
  ProgressLineTest.cpp
  DiscCommandPlanTest.cpp
  DiscProgressTest.cpp)
target_link_libraries(test_cli_unit PRIVATE tamsel_cli)

tamsel_tests(test_cli_tools tools COST 15
  CommandLineRunTest.cpp
  # What `tamsel disc` draws, with a menu or without, and what it refuses before drawing.
  DiscDrawingRunTest.cpp
  DiscCommandRunTest.cpp
  DiscTargetRunTest.cpp)
add_dependencies(test_cli_tools tamsel)
# Its menu discs are walked through libdvdnav.
target_link_libraries(test_cli_tools PRIVATE tamsel_test_dvdplayer)
