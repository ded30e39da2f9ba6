# Writes a C++ file that holds an HTML file as one string: cmake -DIN=... -DOUT=... -DNAME=...
file(READ "${IN}" text)
string(FIND "${text}" ")QXPAGE\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the text that ends the embedded string")
endif()
file(WRITE "${OUT}.new" "// Made by the build from ${IN}.\n#include \"hosts/classroom/pages.h\"\n\nnamespace classroom {\n\nconst std::string_view ${NAME} = R\"QXPAGE(${text})QXPAGE\";\n\n}  // namespace classroom\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
