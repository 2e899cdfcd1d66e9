# Authoring a single title: the steps, the project file, the burner's settings, the VOB checks.
tamsel_tests(test_authoring_unit unit
  AuthoringLogicTest.cpp
  AuthoringProgressTest.cpp
  AuthoringStepsTest.cpp
  BurnSettingsTest.cpp
  ProjectFileTest.cpp
  VobCheckTest.cpp
  DiscLayoutTest.cpp)

tamsel_tests(test_authoring_tools tools
  VobFactsTest.cpp)
