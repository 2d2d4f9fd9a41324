# Adds every direct child folder of PARENT that holds a CMakeLists.txt.
function(pictavo_add_subdirectories parent)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# pictavo_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One gtest executable per test folder; each test case becomes a ctest entry. The test main
# makes every test run offscreen, with a private HOME and XDG tree, so they never touch the
# developer's own files.
function(pictavo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE pictavo_test_main ${T_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # One variable only: gtest_discover_tests splits a list value into separate properties.
    # The test main selects the offscreen platform itself.
    PROPERTIES ENVIRONMENT "PICTAVO_TEST_BIN=${CMAKE_BINARY_DIR}"
               TIMEOUT 300)
endfunction()

# pictavo_private_mounts_test(NAME TARGET FILTER)
# Runs the FILTER tests of TARGET in a private user and mount namespace of their own, where they
# may mount small file systems; where the system allows none, the entry is skipped and says so.
function(pictavo_private_mounts_test name target filter)
  add_test(NAME ${name} COMMAND unshare -rm $<TARGET_FILE:${target}> --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "PICTAVO_TEST_BIN=${CMAKE_BINARY_DIR};PICTAVO_PRIVATE_MOUNTS=1" TIMEOUT 300
    SKIP_REGULAR_EXPRESSION "unshare failed;needs a private mount namespace")
endfunction()
