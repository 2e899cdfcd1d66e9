# The disc's tests: the project, its file, the plan, the run.
tamsel_test(disc/DiscProjectTest unit)
tamsel_test(disc/DiscProjectFileTest unit)
tamsel_test(disc/DiscPlanTest unit)
tamsel_test(disc/DiscRunTest tools)
tamsel_test(disc/DiscFillTest tools)
tamsel_test(disc/DiscResumeTest tools)
tamsel_test(disc/TitleEncodingTest unit)
tamsel_test(disc/TitleRecordTest unit)
tamsel_test(disc/DiscAuthoringTest unit)
tamsel_test(disc/DiscLandingTest unit)
# Played through libdvdnav with the menu tests' player (tests/menu/MenuTests.cmake).
tamsel_test(disc/DiscPlayTest tools)
target_link_libraries(test_DiscPlayTest PRIVATE tamsel_test_dvdplayer)
