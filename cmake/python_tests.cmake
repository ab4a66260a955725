# The Python tests of the real binary as ctest tests: each case of a test module a test of
# its own (scripts/list_python_tests.py says which), so that ctest runs them side by side;
# most of them wait on the program rather than use the processor.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# What ctest should start first: the cases that take longest. ctest starts the costliest
# first, so that a long case does not start last and hold up the end; on a machine where
# ctest has run before, its own record of the times comes first.
include(${CMAKE_CURRENT_LIST_DIR}/python_test_costs.cmake)

# The cases of every module in `directory`, listed once per directory (one Python for all
# of them), into `out`.
function(loftwick_python_cases_in directory out)
  get_property(known GLOBAL PROPERTY LOFTWICK_PYTHON_CASES_${directory} SET)
  if(NOT known)
    # A module added to the directory, or a case added or renamed in one, lists the cases
    # again at the next build.
    file(GLOB modules CONFIGURE_DEPENDS RELATIVE ${directory} ${directory}/*.py)
    list(TRANSFORM modules PREPEND ${directory}/ OUTPUT_VARIABLE module_files)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${module_files})
    list(TRANSFORM modules REPLACE "\\.py$" "")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${CMAKE_SOURCE_DIR}/pylib PYTHONDONTWRITEBYTECODE=1
              ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/list_python_tests.py ${modules}
      WORKING_DIRECTORY ${directory}
      OUTPUT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" listed "${listed}")
    set_property(GLOBAL PROPERTY LOFTWICK_PYTHON_CASES_${directory} "${listed}")
  endif()
  get_property(listed GLOBAL PROPERTY LOFTWICK_PYTHON_CASES_${directory})
  set(${out} "${listed}" PARENT_SCOPE)
endfunction()

# loftwick_python_tests(PREFIX MODULE DIRECTORY dir LABELS ... TIMEOUT seconds
#                       ENVIRONMENT var=value...)
# Adds PREFIX.MODULE.Class.test_case (or PREFIX.MODULE.Class, or PREFIX.MODULE, as the
# lister groups them), run as `python3 -m unittest` runs them in DIRECTORY. A module that
# cannot be loaded is added whole, so that its error shows when it runs.
function(loftwick_python_tests prefix module)
  cmake_parse_arguments(ARG "" "DIRECTORY;TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  loftwick_python_cases_in(${ARG_DIRECTORY} listed)
  set(cases)
  foreach(case ${listed})
    if(case STREQUAL module OR case MATCHES "^${module}\\.")
      list(APPEND cases ${case})
    endif()
  endforeach()
  if(NOT cases)
    set(cases ${module})
  endif()
  foreach(case ${cases})
    set(test ${prefix}.${case})
    add_test(NAME ${test} COMMAND ${Python3_EXECUTABLE} -m unittest -v ${case}
             WORKING_DIRECTORY ${ARG_DIRECTORY})
    set(cost 1)
    if(DEFINED LOFTWICK_TEST_COST_${test})
      set(cost ${LOFTWICK_TEST_COST_${test}})
    endif()
    set_tests_properties(${test} PROPERTIES
      LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT} COST ${cost}
      ENVIRONMENT "${ARG_ENVIRONMENT}")
  endforeach()
endfunction()
