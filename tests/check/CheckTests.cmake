# A disc played as a player plays it: the faults read from its navigation, and `tamsel check` on
# discs authored here with dvdauthor.
tamsel_tests(test_check_unit unit
  DiscFaultsTest.cpp)
target_link_libraries(test_check_unit PRIVATE tamsel_check)

tamsel_tests(test_check_tools tools
  DiscCheckRunTest.cpp)
# Its button layers are drawn with QImage; the check starts the player beside the program.
target_link_libraries(test_check_tools PRIVATE tamsel_check Qt6::Gui)
add_dependencies(test_check_tools tamsel tamsel-disc-player)
