# Builds the Debian package afresh into PACKAGE_DIR from the build tree's
# CPack configuration CONFIG with the cpack program CPACK:
# cmake -DCPACK=... -DCONFIG=... -DPACKAGE_DIR=... -P BuildPackage.cmake
file(REMOVE_RECURSE ${PACKAGE_DIR})
execute_process(
  COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${PACKAGE_DIR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB packages ${PACKAGE_DIR}/solvane_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one solvane_*.deb in ${PACKAGE_DIR}, found: ${packages}\n${output}")
endif()
