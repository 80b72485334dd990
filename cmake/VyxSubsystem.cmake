# Helpers that keep the build description short: a subsystem directory is one
# static library made of every .cpp below it; a test directory is one test
# executable made of every *_test.cpp below it.

# vyx_subsystem(<name> [DEPS <targets>...] [FORCE_LINK <symbols>...])
#   Library vyx_<name> from src/<name>/**/*.cpp. Static libraries may depend on
#   each other in a cycle where the design needs it (CMake repeats them).
#   FORCE_LINK names extern "C" symbols whose object files must be in every
#   executable that links the library even though nothing there calls them
#   (the replacement of the global operator new, for one): the linker would
#   otherwise leave such a member of a static archive out.
function(vyx_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;FORCE_LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_library(vyx_${name} STATIC ${srcs})
  target_include_directories(vyx_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vyx_${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  # The libraries depend on each other in cycles; a program reaches some
  # members only through a chain of several of them (storage, then the thread
  # manager of system, then the file facades of serialization, then the file
  # access of storage again), so the cycle is repeated more than twice.
  set_target_properties(vyx_${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
  foreach(sym ${ARG_FORCE_LINK})
    target_link_options(vyx_${name} INTERFACE "LINKER:--undefined=${sym}")
  endforeach()
endfunction()

# vyx_tests(<name> [LIBS <targets>...])
#   Test executable <name>_tests from tests/<name>/**/*_test.cpp, linked with
#   GoogleTest's main unless the directory has its own test_main.cpp.
function(vyx_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(VYX_TEST_SUBSYSTEMS AND NOT name IN_LIST VYX_TEST_SUBSYSTEMS)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*_fixture.cpp)
  if(NOT srcs)
    return()
  endif()
  set(main GTest::gtest_main)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/test_main.cpp)
    list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/${name}/test_main.cpp)
    set(main GTest::gtest)
  endif()
  add_executable(${name}_tests ${srcs})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} GTest::gmock ${main})
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS ${name} TIMEOUT 120)
endfunction()
