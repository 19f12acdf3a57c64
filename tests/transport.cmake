# Korvel and Marlowin: their transfer logic against in-memory devices, their
# Linux backends against a temporary sysfs and /dev tree, their export tables;
# tunerprobe and its link to Korvel.

solvane_add_test(KorvelTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/KorvelTest.cpp
  LIBS KorvelCore)
solvane_add_test(MarlowinTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MarlowinTest.cpp
  LIBS MarlowinCore)
solvane_add_test(KorvelLinuxTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/KorvelLinuxTest.cpp
  LIBS KorvelCore)
solvane_add_test(MarlowinLinuxTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MarlowinLinuxTest.cpp
  LIBS MarlowinCore)
solvane_add_test(KorvelLinkTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/KorvelLinkTest.cpp ${CMAKE_SOURCE_DIR}/tools/tunerprobe/KorvelLink.cpp
  LIBS KorvelCore)
target_include_directories(KorvelLinkTest PRIVATE ${CMAKE_SOURCE_DIR}/tools/tunerprobe
  $<TARGET_PROPERTY:Korvel,INTERFACE_INCLUDE_DIRECTORIES>)

# The Windows DLLs come from the mingw-w64 cross-build (scripts/build-windows),
# which scripts/test runs before ctest: one folder per architecture.
if(DEFINED ENV{SOLVANE_WINDOWS_BUILD_DIR})
  set(windows_build_default "$ENV{SOLVANE_WINDOWS_BUILD_DIR}")
else()
  set(windows_build_default "${CMAKE_SOURCE_DIR}/build-mingw")
endif()
set(SOLVANE_WINDOWS_BUILD_DIR "${windows_build_default}" CACHE PATH
  "Build folder of the mingw-w64 cross-builds (i686/ and x86_64/ inside)")
set(SOLVANE_WINDOWS_ARCHITECTURES i686 x86_64)

foreach(arch IN LISTS SOLVANE_WINDOWS_ARCHITECTURES)
  find_program(SOLVANE_MINGW_OBJDUMP_${arch} ${arch}-w64-mingw32-objdump)
  add_test(NAME WindowsExportsTest_${arch}
    COMMAND ${CMAKE_COMMAND} -DPLATFORM=windows -DTOOL=${SOLVANE_MINGW_OBJDUMP_${arch}}
      -DLIBRARY_DIR=${SOLVANE_WINDOWS_BUILD_DIR}/${arch}/bin -P ${CMAKE_CURRENT_LIST_DIR}/ExportsTest.cmake)
endforeach()
add_test(NAME LinuxExportsTest
  COMMAND ${CMAKE_COMMAND} -DPLATFORM=linux -DTOOL=${CMAKE_NM}
    -DLIBRARY_DIR=$<TARGET_FILE_DIR:Korvel> -P ${CMAKE_CURRENT_LIST_DIR}/ExportsTest.cmake)

add_test(NAME TunerprobeTest
  COMMAND ${CMAKE_COMMAND} -DTUNERPROBE=$<TARGET_FILE:tunerprobe>
    -DCOPY_DIR=${CMAKE_CURRENT_BINARY_DIR}/tunerprobe-copy
    -P ${CMAKE_CURRENT_LIST_DIR}/TunerprobeTest.cmake)
