# The install and package tests install the built program and build its package from this build.
tamsel_tests(test_install_tools tools
  InstallTest.cpp)
target_compile_definitions(test_install_tools PRIVATE
  TAMSEL_BUILD_DIR="${CMAKE_BINARY_DIR}" CMAKE_COMMAND="${CMAKE_COMMAND}" CPACK_COMMAND="${CMAKE_CPACK_COMMAND}")
add_dependencies(test_install_tools tamsel)
