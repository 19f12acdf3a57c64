# The desktop benchmark run small on its own Xvfb: every figure comes out as
# a number with its quartiles, positive wherever the program must have spent
# something. A smoke test of the benchmark, never of the player's speed.
#   cmake -DBENCH=<DesktopBench> -P DesktopBenchTest.cmake
cmake_policy(VERSION 3.25)

execute_process(COMMAND "${BENCH}" --runs 2 --moves 200 --idle 1 --settle 0.2
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "DesktopBench ended with ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT out MATCHES "Machine: [^\n]+, [0-9]+ cores; load average [0-9.]+ [0-9.]+ [0-9.]+")
  message(SEND_ERROR "no machine line:\n${out}")
endif()

# kind: "positive" (a median above 0 with its quartiles), "number" (0 or
# more, with its quartiles), "ratio" (a plain number above 0), "none" (not
# measured: "–") or "empty".
function(check_cell figure column cell kind)
  string(STRIP "${cell}" cell)
  set(ok FALSE)
  if(kind STREQUAL "empty" OR kind STREQUAL "none")
    if((kind STREQUAL "empty" AND cell STREQUAL "") OR (kind STREQUAL "none" AND cell STREQUAL "–"))
      set(ok TRUE)
    endif()
  elseif(kind STREQUAL "ratio")
    if(cell MATCHES "^[0-9]+\\.[0-9]+$" AND cell GREATER 0)
      set(ok TRUE)
    endif()
  elseif(cell MATCHES "^([0-9]+\\.[0-9]+)( [A-Za-z]+)? \\([0-9]+\\.[0-9]+–[0-9]+\\.[0-9]+\\)$")
    if(kind STREQUAL "number" OR CMAKE_MATCH_1 GREATER 0)
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    message(SEND_ERROR "'${figure}', ${column}: '${cell}' is not ${kind}")
  endif()
endfunction()

function(check_row figure player floor ratio)
  string(REGEX MATCH "\n\\| ${figure} \\|([^|\n]*)\\|([^|\n]*)\\|([^|\n]*)\\|\n" row "${out}")
  if(NOT row)
    message(SEND_ERROR "no row '${figure}' in:\n${out}")
    return()
  endif()
  check_cell("${figure}" Solvane "${CMAKE_MATCH_1}" ${player})
  check_cell("${figure}" floor "${CMAKE_MATCH_2}" ${floor})
  check_cell("${figure}" ratio "${CMAKE_MATCH_3}" ${ratio})
endfunction()

check_row("exec to window mapped" positive positive ratio)
check_row("exec to first strip painted" positive positive ratio)
check_row("exec to whole face painted" positive positive ratio)
# The whole face is on the screen no sooner than its first strip, for the
# player and for the floor.
function(medians figure result)
  string(REGEX MATCH "\n\\| ${figure} \\| ([0-9.]+) ms [^|]*\\| ([0-9.]+) ms " row "${out}")
  set(${result} "${CMAKE_MATCH_1};${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
medians("exec to first strip painted" first)
medians("exec to whole face painted" whole)
foreach(column 0 1)
  list(GET first ${column} firstMs)
  list(GET whole ${column} wholeMs)
  if(wholeMs LESS firstMs)
    message(SEND_ERROR "the whole face (${wholeMs} ms) before its first strip (${firstMs} ms):\n${out}")
  endif()
endforeach()
check_row("RSS after settling" positive positive ratio)
check_row("CPU per mouse move" positive positive empty)
check_row("X server CPU per mouse move" positive positive empty)
# The path crosses the player's controls, which change their looks; the
# floor has nothing to redraw.
check_row("damage rectangles per mouse move" positive number empty)
check_row("idle wake-ups per second" positive none empty)
