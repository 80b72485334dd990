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
# VYX_LIBS_OPTIMIZE: the libraries' (and whatever starts from their
# precompiled header) optimisation option in place of the build type's, so
# that a debug build of the tests stands on optimised libraries: the
# ThreadSanitizer stage of the test command builds them at -O2, where GCC's
# warnings that need the optimiser's analysis (a value perhaps used before it
# is set) are made, for about the cost of its -O0 build of them.
set(VYX_LIBS_OPTIMIZE "" CACHE STRING "The libraries' optimisation option (-O2, say) in place of the build type's")
function(vyx_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;FORCE_LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_library(vyx_${name} STATIC ${srcs})
  if(VYX_LIBS_OPTIMIZE)
    target_compile_options(vyx_${name} PRIVATE ${VYX_LIBS_OPTIMIZE})
  endif()
  target_include_directories(vyx_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vyx_${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  # The libraries depend on each other in cycles; a program reaches some
  # members only through a chain of several of them (storage, then the thread
  # manager of system, then the file facades of serialization, then the file
  # access of storage again), so the cycle is repeated more than twice.
  set_target_properties(vyx_${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
  vyx_fuzzable(vyx_${name})
  if(VYX_UNITY_LIBS)
    vyx_unity(vyx_${name} ANY_ORDER NAMESPACES SIZE ${VYX_UNITY_LIBS_SIZE})
  endif()
  vyx_precompiled(vyx_${name} lib)
  foreach(sym ${ARG_FORCE_LINK})
    target_link_options(vyx_${name} INTERFACE "LINKER:--undefined=${sym}")
  endforeach()
endfunction()

# vyx_unity(<target> [ANY_ORDER] [OWN_NAMESPACE] [NAMESPACES] [SIZE <n>])
#   The target's files are compiled a few at a time, each few as one file
#   that holds their text (named by their paths from the build folder, so
#   that the file is the same in every checkout): the headers they share are read, and
#   the inline functions and mocks they share compiled and instrumented, once
#   for the few instead of once for each. The test programs' files with
#   VYX_UNITY, the libraries' with VYX_UNITY_LIBS.
#   cmake/vyx_unity_groups.py chooses the groups: two files share one only if
#   no name declared at namespace scope in one is used unqualified in the
#   other (the unnamed namespaces of one translation unit are one namespace);
#   a file that defines a macro is compiled alone, one with a using-directive
#   ends its group. Each group takes the next files of the target in their
#   order, so that the tests are registered, and run, in the order they had;
#   with ANY_ORDER (a library's files) each file joins the first group it
#   can, which makes fewer groups. With OWN_NAMESPACE (the test programs,
#   their syntax checks, the fuzz targets, the benchmarks) a file may keep its
#   code in a namespace of its own name, whose names are its alone: files
#   whose helpers have the same names share a group; a file that does not
#   groups as without. With NAMESPACES (the libraries) each name is taken
#   with the namespace it is declared in, and each use with the namespaces
#   its lookup searches: two files may keep file-local helpers of one name
#   in different namespaces, a file whose macros are all removed again
#   groups with others, and files with the same using-directive at the same
#   place share a group. SIZE: at most n files a group instead of
#   VYX_UNITY_SIZE (a library's: VYX_UNITY_LIBS_SIZE). The test programs'
#   groups of sixteen cost less than of eight in both compilers; the
#   libraries' stay at eight: built from groups of sixteen, the emulator
#   once failed a process test (docs/test-costs.md); scripts/check_lib_groups.sh
#   builds them without groups and in groups of sixteen and runs the
#   application's tests on both. The groups are chosen
#   anew at each configure; the test command configures before every build. A program takes from a library the objects it needs,
#   a few files each: the fuzz targets and benchmarks, each linked with most
#   of src/, take more code than from one object per file and link longer,
#   for far less than the compiling saves.
set(VYX_UNITY_SIZE 16 CACHE STRING "At most how many files VYX_UNITY compiles as one")
set(VYX_UNITY_LIBS_SIZE 8 CACHE STRING "At most how many files VYX_UNITY_LIBS compiles as one")
function(vyx_unity target)
  cmake_parse_arguments(ARG "ANY_ORDER;OWN_NAMESPACE;NAMESPACES" "SIZE" "" ${ARGN})
  set(size ${VYX_UNITY_SIZE})
  if(ARG_SIZE)
    set(size ${ARG_SIZE})
  endif()
  set(order "")
  if(ARG_OWN_NAMESPACE)
    set(order --own-namespace)
  endif()
  if(ARG_NAMESPACES)
    list(APPEND order --namespaces)
  endif()
  if(ARG_ANY_ORDER)
    list(APPEND order --any-order)
  endif()
  get_target_property(srcs ${target} SOURCES)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/vyx_unity_groups.py
                          ${order} ${size} ${srcs}
                  OUTPUT_VARIABLE groups ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" lines "${groups}")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity)
  set(n 0)
  set(made "")
  set(specs "")
  set(all_members "")
  foreach(line ${lines})
    # A file compiled alone ("S") too is compiled through a file of its own
    # that holds it, in its place among the groups: the objects, and the
    # tests they register, keep the files' order. The group's file holds its
    # files' text (cmake/vyx_unity_source.py), so that each is the compile's
    # main file: the compiler then warns of what it would warn of in the file
    # alone (an unused constant of its own, for one), which it leaves unsaid
    # for an included file.
    string(SUBSTRING "${line}" 2 -1 joined)
    string(REPLACE "," ";" members "${joined}")
    math(EXPR n "${n} + 1")
    list(APPEND specs "${dir}/unity_${n}.cpp=${joined}")
    list(APPEND all_members ${members})
    list(APPEND made ${dir}/unity_${n}.cpp)
    set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  # The groups are written once here as well, so that what reads them while
  # the build is configured (the choice of a program's precompiled headers,
  # which follows their includes) finds them in a new build folder too.
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/vyx_unity_source.py
                          ${PROJECT_BINARY_DIR} ${specs}
                  COMMAND_ERROR_IS_FATAL ANY)
  # One command writes the target's groups, each only when its text changes;
  # the groups are its by-products, which ninja looks at again after it (a
  # group left as it was is not compiled again).
  add_custom_command(
    OUTPUT ${dir}/groups.stamp
    BYPRODUCTS ${made}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/vyx_unity_source.py ${PROJECT_BINARY_DIR} ${specs}
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/groups.stamp
    DEPENDS ${all_members} ${PROJECT_SOURCE_DIR}/cmake/vyx_unity_source.py
    COMMENT "Writing the compile groups of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${made} ${dir}/groups.stamp)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A class whose members are of a type in an unnamed namespace is no
    # fault in a file of its own, which each member is; GCC could take one
    # for a header's.
    set_source_files_properties(${made} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
endfunction()

# vyx_fuzzable(<target>)
#   When the fuzz targets are built with VYX_FUZZ_COVERAGE (as for a search
#   for new inputs), the library carries the fuzzer's coverage hooks. The
#   tests link the same library: without the fuzzer's runtime the sanitizer
#   runtime answers the hooks with empty functions. Without them (the test
#   command, which runs each target over its seeds only) only the fuzz
#   targets' own files carry them.
function(vyx_fuzzable target)
  if(VYX_BUILD_FUZZ AND VYX_FUZZ_COVERAGE)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# vyx_precompiled(<target> <kind>)
#   With VYX_PCH (clang or GCC), the target's files start from a precompiled
#   header of the standard headers nearly all of them include (kind "lib"), or
#   of those and GoogleTest with its mocks (kind "test"), or of the first ones
#   compiled with the fuzzer's instrumentation (kind "fuzz", the fuzz targets'
#   files: clang refuses a precompiled header made without it), parsed once
#   per build instead of once per file. The headers stay self-contained: builds
#   without VYX_PCH (the release build) compile every file on its own
#   includes.
#
#   clang instantiates the templates that the header's own code uses in the
#   precompiled file, once, instead of in every file that starts from it.
#   With VYX_PCH_CODE it also generates their code, and that of the header's
#   inline functions, once: in <kind>.pch.o, compiled from the precompiled
#   file with the same options, where every file that starts from it finds
#   them instead of generating its own copy. That object is the one member
#   of the static library vyx_<kind>_pch_code, which each target using the
#   header links (a library passes it on to the programs that link it): a
#   program takes it once however many of its libraries use the header, and
#   its functions are weak, so the objects of two kinds (the test header's
#   and the libraries') may both define one. Their frames in a sanitizer's
#   report name file and line as any other's (the object has its line
#   tables; with line tables only there is no other debug information to
#   share). The users' objects, which lack that code, are not those of a
#   build without VYX_PCH_CODE: ccache tells them apart by the precompiled
#   file, which it hashes.
#
#   clang compiles the header from standard input in the root folder, so that
#   the precompiled file holds no path of the checkout or the build folder: a
#   checkout elsewhere makes the same bytes, and ccache (in depend mode, which
#   the test script sets) finds the objects of the other checkout, since
#   clang lists the precompiled file's headers among each object's
#   dependencies.
#
#   GCC finds the precompiled <kind>.h.gch beside the <kind>.h that each file
#   includes first (-include); a file it cannot use (compiled with other
#   options) is an error, not a silent slow build. GCC's precompiled file
#   differs from build to build and its users' dependencies do not list its
#   headers, so ccache hashes, in its stead, the <kind>.h.gch.sum beside it
#   (CCACHE_PCH_EXTSUM, scripts/ccache.sh): a checksum of the header's text
#   after the preprocessor, the same in every checkout while the standard and
#   GoogleTest headers stay the same.
set(vyx_pch_std algorithm array atomic cstddef cstdint cstdio cstring functional map memory
    mutex string string_view utility vector)
function(vyx_precompiled target kind)
  if(NOT VYX_PCH)
    return()
  endif()
  set(holder vyx_${kind}_pch)
  set(header ${PROJECT_BINARY_DIR}/pch/${kind}.h)
  if(NOT TARGET ${holder})
    vyx_pch_text(${kind} text)
    file(CONFIGURE OUTPUT ${header} CONTENT "${text}")
    # Never built: it only carries the flags of the targets that use the
    # header, which the header must be compiled with.
    add_library(${holder} OBJECT EXCLUDE_FROM_ALL ${header})
    set_target_properties(${holder} PROPERTIES LINKER_LANGUAGE CXX)
    if(kind STREQUAL "test")
      target_link_libraries(${holder} PRIVATE GTest::gmock GTest::gtest Threads::Threads)
    elseif(kind STREQUAL "fuzz")
      target_link_libraries(${holder} PRIVATE Threads::Threads)
      target_compile_options(${holder} PRIVATE -fsanitize=fuzzer)
    else()
      target_link_libraries(${holder} PRIVATE Threads::Threads)
      vyx_fuzzable(${holder})
      if(VYX_LIBS_OPTIMIZE)
        target_compile_options(${holder} PRIVATE ${VYX_LIBS_OPTIMIZE})
      endif()
    endif()
    vyx_pch_rules(${holder} ${kind} ${header} "")
  endif()
  if(kind STREQUAL "lib" AND VYX_LIBS_OPTIMIZE)
    # A precompiled header is used only with the options it was made with.
    target_compile_options(${target} PRIVATE ${VYX_LIBS_OPTIMIZE})
  endif()
  vyx_pch_use(${target} ${holder} ${header})
endfunction()

# vyx_pch_text(<kind> <variable>): the text of the precompiled header of a
# kind, for vyx_precompiled.
function(vyx_pch_text kind var)
  set(text "")
  foreach(h ${vyx_pch_std})
    string(APPEND text "#include <${h}>\n")
  endforeach()
  if(kind STREQUAL "test")
    string(APPEND text "#include <gmock/gmock.h>\n#include <gtest/gtest.h>\n")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# vyx_pch_rules(<holder> <name> <header> <include flags>)
#   The rules that precompile the header with the holder's flags (and its
#   code, with clang and VYX_PCH_CODE, into the library <holder>_code), for
#   vyx_precompiled and vyx_project_precompiled.
function(vyx_pch_rules holder name header includes)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(pch ${header}.gch)
  else()
    get_filename_component(base ${header} NAME_WE)
    get_filename_component(dir ${header} DIRECTORY)
    set(pch ${dir}/${base}.pch)
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(defs $<TARGET_PROPERTY:${holder},COMPILE_DEFINITIONS>)
  set(compile ${CMAKE_CXX_COMPILER} ${flags} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION}
              $<TARGET_PROPERTY:${holder},COMPILE_OPTIONS> "$<$<BOOL:${defs}>:-D$<JOIN:${defs},$<SEMICOLON>-D>>")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_custom_command(
      OUTPUT ${pch} ${pch}.sum
      COMMAND ${compile} ${includes} -x c++-header -MD -MF ${pch}.d -MT ${pch} -o ${pch} ${header}
      COMMAND sh -c [[cd / && "$@" -E -P -x c++ - < "$0" | sha256sum > "$0.gch.sum"]] ${header}
              ${compile} ${includes}
      DEPENDS ${header}
      DEPFILE ${pch}.d
      COMMENT "Precompiling the ${name} header"
      VERBATIM COMMAND_EXPAND_LISTS)
  else()
    set(codegen "")
    if(VYX_PCH_CODE)
      set(codegen -fpch-codegen)
    endif()
    add_custom_command(
      OUTPUT ${pch}
      COMMAND sh -c [[cd / && exec "$@" < "$0"]] ${header}
              ${compile} ${includes} -x c++-header -Xclang -fno-pch-timestamp -fpch-instantiate-templates
              ${codegen} -MD -MF ${pch}.d -MT ${pch} -o ${pch} -
      DEPENDS ${header}
      DEPFILE ${pch}.d
      COMMENT "Precompiling the ${name} header"
      VERBATIM COMMAND_EXPAND_LISTS)
    if(VYX_PCH_CODE)
      add_custom_command(
        OUTPUT ${pch}.o
        COMMAND ${compile} -c ${pch} -o ${pch}.o
        DEPENDS ${pch}
        COMMENT "Compiling the code of the ${name} header"
        VERBATIM COMMAND_EXPAND_LISTS)
      add_library(${holder}_code STATIC ${pch}.o)
      set_target_properties(${holder}_code PROPERTIES LINKER_LANGUAGE CXX)
      # The object holds every inline function of the header, used or not,
      # and a program takes the whole of it: what they call must be there.
      if(NOT name MATCHES "^(lib|fuzz)$")
        vyx_test_printers()
        target_link_libraries(${holder}_code INTERFACE vyx_test_printers GTest::gmock GTest::gtest)
      endif()
    endif()
  endif()
  add_custom_target(${holder}_file DEPENDS ${pch})
endfunction()

# vyx_pch_use(<target> <holder> <header>): the target's files start from the
# holder's precompiled header (and link its code).
function(vyx_pch_use target holder header)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(pch ${header}.gch)
    target_compile_options(${target} PRIVATE -include ${header} -Winvalid-pch)
  else()
    get_filename_component(base ${header} NAME_WE)
    get_filename_component(dir ${header} DIRECTORY)
    set(pch ${dir}/${base}.pch)
    target_compile_options(${target} PRIVATE -include-pch ${pch})
    if(VYX_PCH_CODE)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        target_link_libraries(${target} INTERFACE ${holder}_code)
      else()
        target_link_libraries(${target} PRIVATE ${holder}_code)
      endif()
    endif()
  endif()
  add_dependencies(${target} ${holder}_file)
  get_target_property(srcs ${target} SOURCES)
  set_property(SOURCE ${srcs} APPEND PROPERTY OBJECT_DEPENDS ${pch})
endfunction()

# vyx_project_precompiled(<program> LIBS <targets>...)
#   With VYX_PCH_PROJECT (the test command's clang build), a test program of
#   at least VYX_PCH_PROJECT_COMPILES compiles starts from a precompiled
#   header of its own: the test header's standard and GoogleTest headers and
#   the project headers that at least VYX_PCH_PROJECT_SHARE per cent of its
#   compiles include, directly or not (cmake/vyx_pch_headers.py reads them
#   from the files' include lines at each configure, as the unity groups are
#   chosen). Those headers are then parsed, their templates instantiated and
#   (with VYX_PCH_CODE) their inline code generated once for the program, in
#   the object of <program>.pch, instead of in every compile. Making that
#   header and its object costs 10 to 25 CPU-seconds, which a program of a
#   few compiles does not win back; any other program, or without the
#   option, starts from the test header (vyx_precompiled). The precompiled
#   file holds the checkout's paths of those headers, so the compiler cache
#   gives the program's objects to no other checkout: developers' builds
#   keep the option off and share theirs. The generated header lists the
#   headers chosen; ninja remakes the precompiled file, and every object of
#   the program, when one of them, or the list, changes.
set(VYX_PCH_PROJECT_SHARE 50 CACHE STRING "VYX_PCH_PROJECT: the headers at least this many per cent of a program's compiles include")
set(VYX_PCH_PROJECT_COMPILES 12 CACHE STRING "VYX_PCH_PROJECT: the programs of at least this many compiles")
function(vyx_project_precompiled target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT VYX_PCH)
    return()
  endif()
  set(compiles "")
  if(VYX_PCH_PROJECT)
    get_target_property(srcs ${target} SOURCES)
    foreach(src ${srcs})
      get_source_file_property(only ${src} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
      if(NOT only AND src MATCHES "\\.cpp$")
        list(APPEND compiles ${src})
      endif()
    endforeach()
  endif()
  list(LENGTH compiles n)
  if(n LESS VYX_PCH_PROJECT_COMPILES)
    vyx_precompiled(${target} test)
    return()
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/vyx_pch_headers.py
                          ${VYX_PCH_PROJECT_SHARE} ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src
                          -- ${compiles}
                  OUTPUT_VARIABLE chosen COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" chosen "${chosen}")
  vyx_pch_text(test text)
  foreach(h ${chosen})
    string(APPEND text "#include \"${h}\"\n")
  endforeach()
  set(holder vyx_${target}_pch)
  set(header ${PROJECT_BINARY_DIR}/pch/${target}.h)
  file(CONFIGURE OUTPUT ${header} CONTENT "${text}")
  # Never built: it carries the program's flags (its libraries' include
  # folders and definitions, and its own definitions).
  add_library(${holder} OBJECT EXCLUDE_FROM_ALL ${header})
  set_target_properties(${holder} PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${holder} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest Threads::Threads)
  target_include_directories(${holder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${holder} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  # The system's own folder stays last, where the compiler has it.
  set(dirs "$<FILTER:$<TARGET_PROPERTY:${holder},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include$>")
  vyx_pch_rules(${holder} ${target} ${header} "$<$<BOOL:${dirs}>:-I$<JOIN:${dirs},$<SEMICOLON>-I>>")
  if(TARGET ${holder}_code)
    # Its inline functions call into the program's libraries.
    target_link_libraries(${holder}_code INTERFACE ${ARG_LIBS})
  endif()
  vyx_pch_use(${target} ${holder} ${header})
endfunction()

# vyx_test_printers()
#   The static library vyx_test_printers, made once: GoogleTest's printers of
#   UTF-8 text, which the system's GoogleTest library lacks
#   (tests/support/char8_printers.cpp). Every test program has them, through
#   the tests' main, and so has every program that links the code of the
#   precompiled test header, which calls them.
function(vyx_test_printers)
  if(NOT TARGET vyx_test_printers)
    add_library(vyx_test_printers STATIC ${PROJECT_SOURCE_DIR}/tests/support/char8_printers.cpp)
    target_link_libraries(vyx_test_printers PUBLIC GTest::gtest)
  endif()
endfunction()

# vyx_tests(<name> [LIBS <targets>...] [SOURCES <files>...])
#   Test executable <name>_tests from tests/<name>/**/*_test.cpp (and the
#   support files named, below tests/), with the tests' own main
#   (tests/support/test_main.cpp), registered by vyx_test_program.
#
#   In the ThreadSanitizer build (VYX_TSAN) the program leaves out its test
#   files that have no race to find (tests/one_thread_tests.cmake): those whose
#   tests start no thread (vyx_one_thread_<name>) and those whose code under
#   test runs on one thread of their bed only, driven through the bed's
#   waiting calls (vyx_bed_thread_only_<name>); the other build runs them.
#   They are still compiled there, without code (vyx_syntax_check), so that
#   the stage's compiler checks every test file.
function(vyx_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  if(VYX_TEST_SUBSYSTEMS AND NOT name IN_LIST VYX_TEST_SUBSYSTEMS)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*_fixture.cpp)
  if(NOT srcs)
    return()
  endif()
  set(one_thread "")
  foreach(list vyx_one_thread_${name} vyx_bed_thread_only_${name})
    foreach(file ${${list}})
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${name}/${file})
      if(NOT file IN_LIST srcs)
        message(FATAL_ERROR "${list} names ${file}, which is no test file of ${name}_tests")
      endif()
      if(file IN_LIST one_thread)
        message(FATAL_ERROR "${file} is on two lists of tests/one_thread_tests.cmake")
      endif()
      list(APPEND one_thread ${file})
    endforeach()
  endforeach()
  if(VYX_TSAN AND one_thread)
    list(REMOVE_ITEM srcs ${one_thread})
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_executable(${name}_tests ${srcs} ${ARG_SOURCES})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} GTest::gmock)
  if(VYX_UNITY)
    vyx_unity(${name}_tests OWN_NAMESPACE)
  endif()
  vyx_project_precompiled(${name}_tests LIBS ${ARG_LIBS})
  # Where the listed files run, their tests are checked against their lists:
  # the thread counter preloaded, the lists named (support/test_main.cpp).
  set(env "")
  if(NOT VYX_TSAN AND one_thread)
    set(lines "")
    foreach(file ${vyx_one_thread_${name}})
      string(APPEND lines "none ${name}/${file}\n")
    endforeach()
    foreach(file ${vyx_bed_thread_only_${name}})
      string(APPEND lines "bed ${name}/${file}\n")
    endforeach()
    set(check_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.thread_check)
    file(CONFIGURE OUTPUT ${check_file} CONTENT "${lines}")
    add_dependencies(${name}_tests vyx_thread_counter)
    set(env "LD_PRELOAD=$<TARGET_FILE:vyx_thread_counter>;VYX_THREAD_CHECK_FILES=${check_file}")
  endif()
  vyx_test_program(${name}_tests ${name} "${env}")
  if(VYX_TSAN AND one_thread)
    vyx_syntax_check(${name}_tests LIBS ${ARG_LIBS} GTest::gmock FILES ${one_thread})
  endif()
endfunction()

# vyx_syntax_check(<program> LIBS <targets>... FILES <files>...)
#   Compiles the files as the program's own, with its libraries, definitions
#   and precompiled header, but only as far as the compiler's checks and
#   warnings go: no code is generated (-fsyntax-only), and
#   cmake/syntax_check.sh leaves an empty object in its place, which keeps
#   ninja's bookkeeping and lets ccache keep the result. Target
#   <program>_syntax, made by the target syntax_checks. Its groups are of up
#   to 32 files, not VYX_UNITY_SIZE: a check generates no code, so most of a
#   small group's compile is the headers its files share, read once for 32;
#   the largest group still stays under 1 GiB, a build slot's share.
function(vyx_syntax_check program)
  cmake_parse_arguments(ARG "" "" "LIBS;FILES" ${ARGN})
  set(target ${program}_syntax)
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${ARG_FILES})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${program},COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE -fsyntax-only)
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(NOT launcher)
    set(launcher "")
  endif()
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
                        "sh;${PROJECT_SOURCE_DIR}/cmake/syntax_check.sh;${launcher}")
  if(VYX_UNITY)
    vyx_unity(${target} ANY_ORDER OWN_NAMESPACE SIZE 32)
  endif()
  vyx_precompiled(${target} test)
  add_dependencies(syntax_checks ${target})
endfunction()

# vyx_test_program(<target> <label> [<environment>])
#   Links the GoogleTest program <target> with the tests' own main and
#   registers its tests with ctest under the label (their processes with the
#   environment's entries, if given). Starting a program under
#   the sanitizers costs more than most of its tests, so its tests run a few
#   processes at a time (about VYX_TESTS_PER_PROCESS tests in each, shards
#   side by side; a program whose tests each cost far more sets its own
#   number in its target property VYX_TESTS_PER_PROCESS), those that need a
#   fresh process alone (cmake/VyxTestProcesses.cmake). The tests are asked for whenever the
#   program, or these settings, are newer than their registration: a new
#   test needs no registration by hand.
set(VYX_TESTS_PER_PROCESS 80 CACHE STRING "About how many tests share one test process")
function(vyx_test_program target label)
  target_link_libraries(${target} PRIVATE vyx_test_main)
  vyx_test_processes(${target} ${label} "" "${ARGV2}")
endfunction()

# vyx_test_processes(<target> <label> <variant> <environment>)
#   Registers the processes of the program's tests (see vyx_test_program);
#   a variant (a suffix of the names, with entries for every process's
#   environment) runs the same tests once more in another setting.
function(vyx_test_processes target label variant env)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}${variant}.processes)
  set(script ${PROJECT_SOURCE_DIR}/cmake/VyxTestProcesses.cmake)
  set(ctest_file ${dir}/tests.cmake)
  # A hang guard only, for the whole process: under a heavy load (several
  # test runs on one machine) a process of the slowest tests, a dozen runs of
  # the whole start-up, takes well over a quarter of an hour; one that hangs
  # is ended and the test it hung in named.
  set(bound 2400)
  file(GENERATE OUTPUT ${dir}/include.cmake CONTENT
"set(PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(TARGET [==[${target}]==])
set(VARIANT [==[${variant}]==])
set(EXTRA_ENV [==[${env}]==])
set(LABEL [==[${label}]==])
set(CTEST_FILE [==[${ctest_file}]==])
set(RUNNER [==[${PROJECT_SOURCE_DIR}/cmake/run_test_process.sh]==])
set(LOG_DIR [==[${PROJECT_BINARY_DIR}/Testing/processes]==])
set(PER_PROCESS $<IF:$<BOOL:$<TARGET_PROPERTY:${target},VYX_TESTS_PER_PROCESS>>,$<TARGET_PROPERTY:${target},VYX_TESTS_PER_PROCESS>,${VYX_TESTS_PER_PROCESS}>)
set(BOUND ${bound})
if(NOT EXISTS \"\${PROGRAM}\")
  add_test([==[${target}${variant}.NotBuilt]==] [==[${target}${variant}.NotBuilt]==])
else()
  if(NOT EXISTS \"\${CTEST_FILE}\" OR \"\${PROGRAM}\" IS_NEWER_THAN \"\${CTEST_FILE}\" OR
     [==[${script}]==] IS_NEWER_THAN \"\${CTEST_FILE}\" OR
     \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${CTEST_FILE}\")
    include([==[${script}]==])
  endif()
  include(\"\${CTEST_FILE}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${dir}/include.cmake)
endfunction()
