# The disc's tests: the project, its file, the plan, the run.
tamsel_tests(test_disc_unit unit
  DiscProjectTest.cpp
  DiscProjectFileTest.cpp
  DiscPlanTest.cpp
  DiscFoldersTest.cpp
  TitleEncodingTest.cpp
  TitleRecordTest.cpp
  DiscAuthoringTest.cpp
  DiscLandingTest.cpp
  FirstPassDemandTest.cpp
  TitleTracksTest.cpp
  ChoiceByLanguagesTest.cpp
  DiscWordsTest.cpp
  DiscCheckPlanOfTest.cpp
  TitleSubtitlesTest.cpp
  DiscMenuPlanTest.cpp)

tamsel_tests(test_disc_tools tools COST 100
  DiscRunTest.cpp
  DiscFillTest.cpp
  DiscResumeTest.cpp
  # Played through libdvdnav with the menu tests' player (tests/menu/MenuTests.cmake).
  DiscPlayTest.cpp
  DiscTracksRunTest.cpp)
target_link_libraries(test_disc_tools PRIVATE tamsel_test_dvdplayer)
add_dependencies(test_disc_tools tamsel)
