# One static library per source folder: every .cpp below the folder belongs to it.
function(ac_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One test program per library: every .cpp below the test folder, run test by test through CTest.
function(ac_test_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} platform_testmain GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    AC_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    AC_BINARY_DIR="${CMAKE_BINARY_DIR}"
    AC_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT
      "ALPHABET_CARDS_BUNDLE=${ALPHABET_CARDS_BUNDLE_SOURCE};QT_QPA_PLATFORM=offscreen;ALSOFT_DRIVERS=null;ALPHABET_CARDS_NETWORK=offline")
endfunction()
