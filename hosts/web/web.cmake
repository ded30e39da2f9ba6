# The browser page: the game compiled with Emscripten into one self-contained HTML file
# (quibblex.html in the build folder). The build-time tools (font converter, board compiler,
# picture generator) run natively, so the generated fonts and board store and the five pictures
# come from a native build; tools, tests and benchmarks are not built here.
set(QX_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
    "Native build folder whose generated files and pictures the page takes")
set(native_generated ${QX_NATIVE_BUILD}/generated/fonts.inc ${QX_NATIVE_BUILD}/generated/boardstore.cpp)
foreach(file ${native_generated})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: build the native build (${QX_NATIVE_BUILD}) first")
  endif()
endforeach()

# JavaScript-based exceptions: the game unwinds to its top-level loop, also across a sleep.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The layers as in the native build, each seeing only its own folders and those below
# (cmake/layers.cmake).
qx_folder_library(qx_pc ${CMAKE_SOURCE_DIR}/pc)
target_include_directories(qx_pc PRIVATE ${QX_NATIVE_BUILD}/generated)  # fonts.inc
qx_layer_includes(qx_pc pc)
qx_folder_library(qx_boardsource ${CMAKE_SOURCE_DIR}/board/source)
qx_layer_includes(qx_boardsource boardsource)
qx_game_library(${QX_NATIVE_BUILD}/generated/boardstore.cpp)
qx_folder_library(qx_hostshared ${CMAKE_SOURCE_DIR}/hosts/shared)
target_link_libraries(qx_hostshared PUBLIC qx_game qx_pc)
qx_layer_includes(qx_hostshared hostshared)

set(web_dir ${CMAKE_SOURCE_DIR}/hosts/web)
add_executable(quibblex ${web_dir}/main.cpp ${web_dir}/web_host.cpp ${web_dir}/web_keys.cpp
  ${web_dir}/web_audio.cpp ${web_dir}/page_sound.cpp ${web_dir}/page_boards.cpp
  ${web_dir}/page_preview.cpp)
# The page asks before it closes once a game is under way.
target_sources(quibblex PRIVATE ${web_dir}/web_round_watch.cpp)
set_target_properties(quibblex PROPERTIES SUFFIX .js)
target_link_libraries(quibblex PRIVATE qx_game qx_hostshared)
target_include_directories(quibblex PRIVATE ${QX_INCLUDE_ROOT}/web)
set(embedded)
foreach(picture ${QX_PICTURES})
  if(NOT EXISTS ${QX_NATIVE_BUILD}/bin/${picture})
    message(FATAL_ERROR "${QX_NATIVE_BUILD}/bin/${picture} is missing: build the native build first")
  endif()
  list(APPEND embedded "SHELL:--embed-file ${QX_NATIVE_BUILD}/bin/${picture}@/${picture}")
endforeach()
# The eight built-in boards' sources, for their answer keys in the page.
foreach(board ${QX_BUILTIN_BOARDS})
  list(APPEND embedded "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/board/boards/${board}.board@/boards/${board}.board")
endforeach()
target_link_options(quibblex PRIVATE ${embedded}
  -sASYNCIFY -sASYNCIFY_IMPORTS=qx_sleep -sASYNCIFY_STACK_SIZE=65536
  # The game sleeps only in the host's idle point, reached from the game's own code. The code
  # that never waits for the host (the C++ library, the allocator, number formatting, the board
  # source reader) is left as it is: Asyncify would otherwise make a copy of every function that
  # calls through a pointer or allocates, which the page would load and compile for nothing.
  "SHELL:-sASYNCIFY_REMOVE=['std::*','void std::*','int std::*','bool std::*','operator new*','__cxxabiv1::*','boardsource::*','dlmalloc','dlfree','printf_core','pop_arg','out','vsnprintf','snprintf','vsscanf','strtox*']"
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  # The game's own functions for the page are exported by EMSCRIPTEN_KEEPALIVE where they are.
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
set(embedded_pictures ${QX_PICTURES})
list(TRANSFORM embedded_pictures PREPEND ${QX_NATIVE_BUILD}/bin/)
set(embedded_boards ${QX_BUILTIN_BOARDS})
list(TRANSFORM embedded_boards PREPEND ${CMAKE_SOURCE_DIR}/board/boards/)
list(TRANSFORM embedded_boards APPEND .board)
set_property(TARGET quibblex APPEND PROPERTY LINK_DEPENDS ${embedded_pictures} ${embedded_boards})

# The page's script modules, in the order they run: QX and the test hooks' ears first, then the
# parts the game calls, then the start.
set(page_modules page_core.js page_test_hooks.js page_events.js page_pads.js page_canvas.js
    page_audio.js page_fullscreen.js page_boards_panel.js page_editor.js page_compile.js
    page_start.js)
list(TRANSFORM page_modules PREPEND ${web_dir}/)
string(REPLACE ";" "," page_module_list "${page_modules}")
set(page ${CMAKE_BINARY_DIR}/quibblex.html)
add_custom_command(
  OUTPUT ${page}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${web_dir}/page.html -DMODULES=${page_module_list}
          -DSCRIPT=$<TARGET_FILE:quibblex> -DWASM=$<TARGET_FILE_DIR:quibblex>/quibblex.wasm
          -DPAGE=${page} -P ${web_dir}/make_page.cmake
  DEPENDS quibblex ${web_dir}/page.html ${web_dir}/make_page.cmake ${page_modules}
  COMMENT "Putting the game into one page: quibblex.html"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${page})
