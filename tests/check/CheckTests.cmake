# A disc played as a player plays it: the faults read from its navigation, and `tamsel check` on
# discs authored here with dvdauthor.
tamsel_test(check/DiscFaultsTest unit)
target_link_libraries(test_DiscFaultsTest PRIVATE tamsel_check)
tamsel_test(check/DiscCheckRunTest tools)
# Its button layers are drawn with QImage; the check starts the player beside the program.
target_link_libraries(test_DiscCheckRunTest PRIVATE tamsel_check Qt6::Gui)
add_dependencies(test_DiscCheckRunTest tamsel tamsel-disc-player)
