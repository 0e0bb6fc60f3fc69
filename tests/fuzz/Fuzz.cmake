# Fuzz targets: tests/fuzz/targets/<name>.cpp defines LLVMFuzzerTestOneInput, and
# tests/fuzz/corpus/<name>/ holds its seeds. With TAV_FUZZ (Clang only) each becomes the libFuzzer
# program bin/fuzz_<name>, built with the code it reads under address and undefined-behaviour
# sanitizers (scripts/fuzz.sh builds build-fuzz/ and runs them). In a build with tests, each
# instead becomes a CTest that replays its corpus, so what a long run once found stays checked.
option(TAV_FUZZ "Build the libFuzzer targets into bin/fuzz_* (Clang only; see scripts/fuzz.sh)" OFF)

file(GLOB TAV_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/targets/*.cpp)
# The code a target reads: the platform and the rules core for all, the game's number readers for
# the configuration, the saved match's file for the saved match.
set(TAV_FUZZ_GAME_SOURCES ${CMAKE_SOURCE_DIR}/services/Numbers.cpp ${CMAKE_SOURCE_DIR}/shell/MatchSaveFile.cpp)

if(TAV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAV_FUZZ needs Clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(TAV_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  foreach(lib tav_core tav_platform tav_net)
    if(TARGET ${lib})
      get_target_property(kind ${lib} TYPE)
      if(NOT kind STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${TAV_FUZZ_FLAGS})
      endif()
    endif()
  endforeach()
  add_custom_target(fuzz_all)
  foreach(src ${TAV_FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src} ${TAV_FUZZ_GAME_SOURCES})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${TAV_FUZZ_FLAGS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${TAV_FUZZ_FLAGS})
    target_link_libraries(fuzz_${name} PRIVATE tav_net tav_core)
    add_dependencies(fuzz_all fuzz_${name})
  endforeach()
elseif(TAV_BUILD_TESTS)
  foreach(src ${TAV_FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_replay_${name} ${src} ${TAV_FUZZ_GAME_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay/ReplayMain.cpp)
    target_link_libraries(fuzz_replay_${name} PRIVATE tav_net tav_core)
    add_test(NAME fuzz_corpus_${name} COMMAND fuzz_replay_${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  endforeach()
endif()
