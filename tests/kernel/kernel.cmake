# The kernel test bench: device tests that run inside a virtual machine
# booted with Debian's kernel (bench.sh), against the kernel's own emulated
# devices. The programs are built here with the rest and started in the
# guest from this build folder; ctest only boots the guest and reads what
# each suite reported.
pkg_check_modules(FUSE3 REQUIRED IMPORTED_TARGET fuse3)

set(kernel_tests_dir ${CMAKE_BINARY_DIR}/tests/kernel)

function(solvane_add_kernel_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    SOLVANE_APPDIR_BUILT="${SOLVANE_APPDIR}"
    SOLVANE_TUNERPROBE="$<TARGET_FILE:tunerprobe>")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${kernel_tests_dir})
endfunction()

solvane_add_kernel_suite(KorvelKernelTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CuseKorvelDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KorvelKernelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramOutput.cpp
  LIBS Korvel PkgConfig::FUSE3 GTest::gtest_main)
solvane_add_kernel_suite(MarlowinKernelTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UhidDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarlowinKernelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramOutput.cpp
  LIBS Marlowin GTest::gtest_main)
solvane_add_kernel_suite(MixerKernelTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MixerKernelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixerSwitchKernelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardMixer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramOutput.cpp
    ${PROJECT_SOURCE_DIR}/tests/QtTestMain.cpp
  LIBS radio_fixture)
solvane_add_kernel_suite(KernelDesktopTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KernelDesktopTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KernelDesktopSwitchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardMixer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramOutput.cpp
    ${PROJECT_SOURCE_DIR}/tests/desktop/DesktopMain.cpp
  LIBS desktop_session solvane_windows)
add_dependencies(KernelDesktopTest solvane Tessmod Contora RecordingTessmod)

# The radio module on the kernel's emulated radio (vivid), its sound loop on
# snd-aloop, and the program scanning that radio.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
solvane_add_kernel_suite(RadioKernelTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RadioKernelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramOutput.cpp
  LIBS solvane_platform GTest::gtest_main)
solvane_add_kernel_suite(RadioSoundKernelTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RadioSoundKernelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundProbe.cpp
  LIBS solvane_platform PkgConfig::ALSA PkgConfig::OPUSFILE GTest::gtest_main)
solvane_add_kernel_suite(RadioDesktopKernelTest
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RadioDesktopKernelTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/desktop/DesktopMain.cpp
    ${PROJECT_SOURCE_DIR}/tests/desktop/FaceReadout.cpp
  LIBS desktop_session solvane_windows)
add_dependencies(RadioDesktopKernelTest solvane Tessmod Contora RecordingTessmod)
add_dependencies(RadioKernelTest Tessmod)
add_dependencies(RadioSoundKernelTest Tessmod)
add_dependencies(MarlowinKernelTest tunerprobe)
add_dependencies(KorvelKernelTest tunerprobe)

# The guest's side of the power-cut rounds: the player's preset writer in a
# loop, reporting each write done.
add_executable(PresetPowerCutWriter ${CMAKE_CURRENT_LIST_DIR}/PresetPowerCutWriter.cpp)
target_link_libraries(PresetPowerCutWriter PRIVATE solvane_presetfile)
set_target_properties(PresetPowerCutWriter PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${kernel_tests_dir})

# One boot runs every suite; each suite is then its own ctest test. A
# missing package or a guest that does not come up fails, never skips.
set(kernel_suites Korvel Marlowin Mixer Desktop Radio RadioSound RadioSoundOneRate RadioDesktop)
add_test(NAME Kernel.Boot
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/bench.sh boot ${CMAKE_BINARY_DIR})
set_tests_properties(Kernel.Boot PROPERTIES
  FIXTURES_SETUP KernelGuest TIMEOUT 960 LABELS Kernel RESOURCE_LOCK KernelQemu)

# Two boots, each ended by a power cut while the presets are written: about
# 16 s of a core each. Without the folder sync after the rename nearly every
# round finds the file a generation behind, so two catch it all but always.
add_test(NAME Kernel.PresetPowerCut
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/bench.sh powercut ${CMAKE_BINARY_DIR} 2)
set_tests_properties(Kernel.PresetPowerCut PROPERTIES
  TIMEOUT 540 LABELS Kernel RESOURCE_LOCK KernelQemu)
foreach(suite ${kernel_suites})
  add_test(NAME Kernel.${suite}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/bench.sh report ${CMAKE_BINARY_DIR} ${suite})
  set_tests_properties(Kernel.${suite} PROPERTIES
    FIXTURES_REQUIRED KernelGuest TIMEOUT 30 LABELS Kernel)
endforeach()
