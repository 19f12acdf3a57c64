# tunerprobe as a user meets it: its help, its answer on a machine without
# the tuner (the test machines have none), its refusal of bad input.
#   cmake -DTUNERPROBE=<path> -P TunerprobeTest.cmake

function(expect_run expected_status stream pattern)
  execute_process(COMMAND "${TUNERPROBE}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(stream STREQUAL "stdout")
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT status STREQUAL expected_status OR NOT text MATCHES "${pattern}")
    message(SEND_ERROR "tunerprobe ${ARGN}: exit ${status} (expected ${expected_status}), "
      "${stream} should match '${pattern}'\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

expect_run(0 stdout "Usage: tunerprobe.*send HEX.*--radio.*SOLVANE_TUNER.*Exit status" --help)
expect_run(1 stderr "no tuner found through korvel or marlowin")
expect_run(1 stderr "no tuner found through marlowin" --library marlowin send 0a ff)
expect_run(2 stderr "'0a f' is not a block of hex bytes" send 0a f)
expect_run(2 stderr "send needs the bytes to send" send)
expect_run(2 stderr "unknown library 'usb'" --library usb)
expect_run(2 stderr "--read needs a number of bytes" send 01 --read many)

# The radios as the radio module sees them: none on the test machines, so
# the module's choice is the simulated tuner, or a named node that does not
# open and leaves the player without a radio.
set(ENV{SOLVANE_TUNER} "simulated")
expect_run(1 stdout "the radio module uses the simulated tuner \\(SOLVANE_TUNER=simulated\\)" --radio)
set(ENV{SOLVANE_TUNER} "/nonexistent/radio3")
expect_run(1 stdout "/nonexistent/radio3: not used: No such file or directory\n.*which does not open: the player reports no radio" --radio)
# Nor RTL-SDR dongles: librtlsdr finds none, and a named dongle or rtl_tcp
# server that is not there says why.
set(ENV{SOLVANE_TUNER} "rtlsdr:1")
expect_run(1 stdout "no RTL-SDR dongles \\(librtlsdr finds none\\)\n.*set to rtlsdr:1, which does not open \\(rtlsdr: no RTL-SDR dongle is plugged in\\)" --radio)
set(ENV{SOLVANE_TUNER} "rtl_tcp:127.0.0.1:1")
expect_run(1 stdout "set to rtl_tcp:127.0.0.1:1, which does not open \\(rtl_tcp: no server at 127.0.0.1:1\\)" --radio)

# A copy of the program folder loads the libraries it holds, not the build's.
get_filename_component(program_dir "${TUNERPROBE}" DIRECTORY)
file(REMOVE_RECURSE "${COPY_DIR}")
file(MAKE_DIRECTORY "${COPY_DIR}")
file(COPY "${TUNERPROBE}" "${program_dir}/libKorvel.so" "${program_dir}/libMarlowin.so" DESTINATION "${COPY_DIR}")
execute_process(COMMAND ldd "${COPY_DIR}/tunerprobe" RESULT_VARIABLE status OUTPUT_VARIABLE loaded)
foreach(library libKorvel.so libMarlowin.so)
  if(NOT status EQUAL 0 OR NOT loaded MATCHES "${library} => ${COPY_DIR}/${library}")
    message(SEND_ERROR "the copied tunerprobe should load ${COPY_DIR}/${library}:\n${loaded}")
  endif()
endforeach()
set(TUNERPROBE "${COPY_DIR}/tunerprobe")
expect_run(0 stdout "Usage: tunerprobe" --help)
file(REMOVE_RECURSE "${COPY_DIR}")
