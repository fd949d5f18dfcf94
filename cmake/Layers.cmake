# The layers of src/ and what each may see.
#
# Every library has its own include folder under build/layers/<library>/,
# holding one link per source folder it may include: its own and those of
# the libraries it depends on, transitively. A program sees the folders of
# the libraries it links. So an #include against the direction of the
# layers (a player file including start-up, say) fails to compile, and a
# call into a layer that is not linked fails to link.

# orvexa_layer_view(NAME FOLDERS...): creates the include folder of NAME with
# links to src/<folder> for each folder, and returns nothing; the folder is
# build/layers/NAME.
function(orvexa_layer_view name)
  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  file(GLOB old LIST_DIRECTORIES true ${view}/*)
  if(old)
    file(REMOVE ${old})
  endif()
  file(MAKE_DIRECTORY ${view})
  foreach(folder ${ARGN})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
endfunction()

# orvexa_layer(NAME DIR dir [FILES portable|win32] DEPS ...): a static
# library made of the .cpp files of one source folder. Files ending in
# _win32.cpp are built only for Windows and files ending in _posix.cpp only
# elsewhere; FILES portable leaves the _win32.cpp files out everywhere, and
# FILES win32 takes only them (the Windows half of a portable folder, as its
# own library). DEPS lists what the library may use: other layers and
# outside libraries.
function(orvexa_layer name)
  cmake_parse_arguments(L "" "DIR;FILES" "DEPS" ${ARGN})
  get_filename_component(folder ${L_DIR} NAME)
  file(GLOB srcs CONFIGURE_DEPENDS ${L_DIR}/*.cpp ${L_DIR}/*/*.cpp)
  if(WIN32)
    list(FILTER srcs EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER srcs EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  if(L_FILES STREQUAL "portable")
    list(FILTER srcs EXCLUDE REGEX "_win32\\.cpp$")
  elseif(L_FILES STREQUAL "win32")
    list(FILTER srcs INCLUDE REGEX "_win32\\.cpp$")
  endif()

  # The folders this library may include: its own and its layers' folders.
  set(folders ${folder})
  foreach(dep ${L_DEPS})
    get_property(dep_folders GLOBAL PROPERTY ORVEXA_FOLDERS_${dep})
    list(APPEND folders ${dep_folders})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY ORVEXA_FOLDERS_${name} ${folders})
  orvexa_layer_view(${name} ${folders})
  set(view ${CMAKE_BINARY_DIR}/layers/${name})

  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${view})
  target_compile_options(${name} PRIVATE ${ORVEXA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# orvexa_gtest(NAME SOURCES ... LIBS ...): a GoogleTest program. It sees the
# tests/ folder (shared test support) and the source folders of LIBS only.
function(orvexa_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${ORVEXA_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
endfunction()

# orvexa_program_libs(OUT KIND NAME): the libraries that the test, fuzz or
# benchmark program NAME of KIND (unit, win, fuzz, bench) links: the list
# ${KIND}_libs_${NAME} when the caller sets one, else the layer its name
# begins with (model_page: orvexa_model) when there is one.
function(orvexa_program_libs out kind name)
  if(DEFINED ${kind}_libs_${name})
    set(${out} ${${kind}_libs_${name}} PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "_.*" "" layer ${name})
  if(NOT TARGET orvexa_${layer})
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: name the libraries that ${name} uses (${kind}_libs_${name})")
  endif()
  set(${out} orvexa_${layer} PARENT_SCOPE)
endfunction()
