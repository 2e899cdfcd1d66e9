# A disc's menu: layout, drawing, button layers, the dvdauthor wiring, and the finished menu
# played through libdvdnav as a player does.
pkg_check_modules(DVDNAV REQUIRED IMPORTED_TARGET dvdnav)
pkg_check_modules(DVDREAD REQUIRED IMPORTED_TARGET dvdread)

# The player on libdvdnav and the menu check that walks a disc with it.
add_library(tamsel_test_dvdplayer STATIC
  support/DvdPlayer.cpp support/DvdPlayer.h
  support/MenuDiscCheck.cpp support/MenuDiscCheck.h
  support/MenuTestDisc.cpp support/MenuTestDisc.h)
target_link_libraries(tamsel_test_dvdplayer PUBLIC tamsel_test_core tamsel_menu PRIVATE PkgConfig::DVDNAV PkgConfig::DVDREAD)
if(TAMSEL_PCH)
  target_precompile_headers(tamsel_test_dvdplayer REUSE_FROM tamsel_test_core)
endif()

# Logic alone: no application object.
tamsel_tests(test_menu_unit unit
  MenuLayoutTest.cpp
  ButtonLayersTest.cpp
  SpumuxXmlTest.cpp
  DvdauthorMenusTest.cpp
  MenuVideoCommandsTest.cpp)
target_link_libraries(test_menu_unit PRIVATE tamsel_menu)

# Drawing text needs a QGuiApplication (offscreen); the tools tests draw their pages too.
tamsel_tests(test_menu_gui gui MAIN drawing
  MenuPagePainterTest.cpp)
target_link_libraries(test_menu_gui PRIVATE tamsel_test_dvdplayer)

tamsel_tests(test_menu_tools tools MAIN drawing COST 12
  MenuVideoToolsTest.cpp
  MenuNavigationTest.cpp
  # The disc's whole road with its menu, walked as a player.
  DiscMenuRunTest.cpp
  DiscSubtitlesRunTest.cpp
  # Subtitles in Korean, Arabic and Russian, and a file of 200,000 cues beside a short clip.
  SubtitleScriptsRunTest.cpp)
target_link_libraries(test_menu_tools PRIVATE tamsel_test_dvdplayer)
