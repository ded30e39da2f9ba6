# Writes a C++ file that holds the built-in boards' source files, so that the moderator's phone
# can show the expected responses of the boards the game was built with:
#   cmake -DDIR=board/boards -DNAMES=Sample,El_Math,... -DOUT=... -P embed_boards.cmake
string(REPLACE "," ";" names "${NAMES}")
set(entries "")
foreach(name ${names})
  file(READ "${DIR}/${name}.board" text)
  string(FIND "${text}" ")QXBOARD\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${DIR}/${name}.board holds the text that ends the embedded string")
  endif()
  string(APPEND entries "    {\"${name}\", R\"QXBOARD(${text})QXBOARD\"},\n")
endforeach()
file(WRITE "${OUT}.new" "// Made by the build from the built-in board sources in ${DIR}.\n#include \"hosts/classroom/answer_book.h\"\n\nnamespace classroom {\n\nconst std::vector<BoardSourceText> kBuiltInBoardSources = {\n${entries}};\n\n}  // namespace classroom\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
