# The Debian package: built once by a fixture test, then checked with the
# outside tools (dpkg-deb, apt, lintian, desktop-file-validate, appstreamcli)
# and its program started once under Xvfb from the unpacked tree.
set(SOLVANE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/tests/package)
add_test(NAME PackageBuild
  COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake -DPACKAGE_DIR=${SOLVANE_PACKAGE_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/package/BuildPackage.cmake)
set_tests_properties(PackageBuild PROPERTIES FIXTURES_SETUP solvane_package)

solvane_add_test(PackageTest
  RESOURCE_LOCK solvane-program
  FIXTURES_REQUIRED solvane_package
  SOURCES
    desktop/DesktopMain.cpp
    desktop/DesktopSession.cpp
    package/PackageTest.cpp
  LIBS Qt6::Gui)
target_include_directories(PackageTest PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
add_dependencies(PackageTest solvane Tessmod Contora solvane_skin solvane_docs)
target_compile_definitions(PackageTest PRIVATE
  SOLVANE_PACKAGE_DIR="${SOLVANE_PACKAGE_DIR}"
  RECORDING_MODULE_COMPLETE="$<TARGET_FILE:RecordingTessmod>")
