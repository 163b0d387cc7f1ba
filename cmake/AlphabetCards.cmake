# One static library per source folder: every .cpp below the folder belongs to it.
function(ac_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One test program per library: every .cpp below the test folder, except below a folder with a
# CMakeLists.txt of its own (another test program), run test by test through CTest. With LAUNCHER,
# one CTest entry runs the whole program through that script instead (a service the tests need).
# ENVIRONMENT entries (NAME=value) come after the defaults and replace them.
function(ac_test_program name)
  cmake_parse_arguments(ARG "" "LAUNCHER" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(nested_list ${nested_lists})
    get_filename_component(nested ${nested_list} DIRECTORY)
    foreach(source ${sources})
      string(FIND "${source}" "${nested}/" at)
      if(at EQUAL 0)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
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
  set(environment
    "ALPHABET_CARDS_BUNDLE=${ALPHABET_CARDS_BUNDLE_SOURCE};QT_QPA_PLATFORM=offscreen;ALSOFT_DRIVERS=null;ALPHABET_CARDS_NETWORK=offline;${ARG_ENVIRONMENT}")
  if(ARG_LAUNCHER)
    add_test(NAME ${name} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()
