# The Windows programs of the cross-builds (tests/windows, built by
# scripts/build-windows) run under Wine, one ctest test per suite and
# architecture, in one fresh Wine prefix per test run.

set(SOLVANE_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/windows/wine-run)
set(SOLVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_environment "WINEPREFIX=${SOLVANE_WINE_PREFIX}")

add_test(NAME WinePrefix COMMAND ${SOLVANE_WINE_RUN} --new-prefix)
add_test(NAME WineServerStop COMMAND ${SOLVANE_WINE_RUN} --stop)
set_tests_properties(WinePrefix PROPERTIES FIXTURES_SETUP Wine ENVIRONMENT "${wine_environment}" TIMEOUT 120)
set_tests_properties(WineServerStop PROPERTIES FIXTURES_CLEANUP Wine ENVIRONMENT "${wine_environment}")

foreach(arch IN LISTS SOLVANE_WINDOWS_ARCHITECTURES)
  foreach(suite KorvelTest MarlowinTest TransportDllTest PlatformWin32Test)
    add_test(NAME Windows${suite}_${arch}
      COMMAND ${SOLVANE_WINE_RUN} ${SOLVANE_WINDOWS_BUILD_DIR}/${arch}/bin/${suite}.exe)
    set_tests_properties(Windows${suite}_${arch} PROPERTIES
      FIXTURES_REQUIRED Wine ENVIRONMENT "${wine_environment}" TIMEOUT 60)
  endforeach()
endforeach()
