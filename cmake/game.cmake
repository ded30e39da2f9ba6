# The game: every game folder in one library, qx_game (namespace game), on the emulated PC
# (qx_pc) and the board sources (qx_boardsource). The game folders call each other freely, so
# they build as one library rather than a circle of them; they see the PC's headers and the
# board sources', never a host's (cmake/layers.cmake).
# The native and the browser build both take their lists from here.
set(QX_GAME_FOLDERS app setup board gfx sound console)
set(QX_BUILTIN_BOARDS Sample El_Math El_Sci Sec_Math Sec_Sci Sec_Vocb US_Hist Wld_Geog)
set(QX_PICTURES quib1.drw quib2.drw quib3.drw SQ.BRD DQ.BRD)

# qx_game_library(BOARD_STORE_CPP): the game library with the given generated board store.
function(qx_game_library board_store_cpp)
  set(srcs)
  foreach(dir ${QX_GAME_FOLDERS})
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  add_library(qx_game STATIC ${srcs} ${board_store_cpp})
  target_link_libraries(qx_game PUBLIC qx_boardsource qx_pc)
  qx_layer_includes(qx_game game)
endfunction()

# The built-in board store, compiled from the board sources by the board compiler (native
# build only: the browser build takes it from a native build).
function(qx_native_board_store out_var)
  set(board_sources ${QX_BUILTIN_BOARDS})
  list(TRANSFORM board_sources PREPEND ${CMAKE_SOURCE_DIR}/board/boards/)
  list(TRANSFORM board_sources APPEND .board)
  set(board_store_cpp ${CMAKE_BINARY_DIR}/generated/boardstore.cpp)
  add_custom_command(
    OUTPUT ${board_store_cpp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND boardc ${board_store_cpp} ${CMAKE_SOURCE_DIR}/assets/glyphsheets.txt
            ${CMAKE_SOURCE_DIR}/board/boards ${QX_BUILTIN_BOARDS}
    DEPENDS boardc ${board_sources} ${CMAKE_SOURCE_DIR}/assets/glyphsheets.txt
    COMMENT "Compiling the eight built-in boards"
    VERBATIM)
  add_custom_target(qx_board_store DEPENDS ${board_store_cpp})
  set(${out_var} ${board_store_cpp} PARENT_SCOPE)
endfunction()
