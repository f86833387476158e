# ip_module(NAME DIR [FLAT] [DEPS ...]): a static library from every .cpp under DIR (only those
# directly in DIR with FLAT). New files are picked up without editing CMake (CONFIGURE_DEPENDS).
# DEPS are also the folders its files may include: cmake/check_includes.py holds every module to
# them, from the map ip_write_module_map() writes.
function(ip_module name dir)
  cmake_parse_arguments(M "FLAT" "" "DEPS" ${ARGN})
  if(M_FLAT)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  get_filename_component(abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
  if(rel STREQUAL "")
    set(rel ".")
  endif()
  set(kind tree)
  if(M_FLAT)
    set(kind flat)
  endif()
  list(JOIN M_DEPS " " deps)
  set_property(GLOBAL APPEND PROPERTY IP_MODULE_LINES "module ${name} ${kind} ${rel} : ${deps}")
endfunction()

# ip_group(NAME MEMBERS...): an interface library standing for its members; a module that
# declares the group may include every member.
function(ip_group name)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARGN})
  list(JOIN ARGN " " members)
  set_property(GLOBAL APPEND PROPERTY IP_MODULE_LINES "group ${name} : ${members}")
endfunction()

# Writes the modules, their folders and their declared dependencies, one line each.
function(ip_write_module_map file)
  get_property(lines GLOBAL PROPERTY IP_MODULE_LINES)
  list(JOIN lines "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()

# ip_test(NAME DIR [DEPS ...] [LABELS ...]): one GoogleTest executable from every .cpp under DIR;
# its tests carry the labels (ctest -L).
function(ip_test name dir)
  cmake_parse_arguments(T "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
  # Warnings in the tests stay gone.
  target_compile_options(${name} PRIVATE -Werror)
  target_compile_definitions(${name} PUBLIC IRONPOST_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  include(GoogleTest)
  # The environment's list goes last: its items reach set_tests_properties one by one.
  set(props)
  if(T_LABELS)
    set(props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ${props} ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
