# The platform layer: text and numbers, tool commands, and the children it starts and ends.
tamsel_tests(test_platform_unit unit
  CursorLineBuilderTest.cpp
  LineSplitterTest.cpp
  StrictNumbersTest.cpp
  TextFormatTest.cpp
  ToolCommandTest.cpp)

tamsel_tests(test_platform_tools tools
  AssociatedProgramTest.cpp
  ConsoleRunnerTest.cpp
  LineRunnerTest.cpp
  ProcessGroupsTest.cpp
  ProgramStarterTest.cpp
  ProgramEndTest.cpp)
# Runs a command through a runner and handles termination as the program does, for the
# tests that end a program from outside.
add_executable(tamsel_child_driver ${CMAKE_CURRENT_LIST_DIR}/ChildDriver.cpp)
target_link_libraries(tamsel_child_driver PRIVATE tamsel_platform Qt6::Widgets)
add_dependencies(test_platform_tools tamsel_child_driver tamsel)
