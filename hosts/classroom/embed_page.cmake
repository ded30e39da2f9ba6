# Writes a C++ file that holds an HTML file as one string, with the phone protocol's constants
# (the script PROTOCOL) in place of the page's line "/* QX-PROTOCOL */":
#   cmake -DIN=... -DOUT=... -DNAME=... -DPROTOCOL=classroom_protocol.js -P embed_page.cmake
file(READ "${IN}" text)
file(READ "${PROTOCOL}" protocol)
string(FIND "${text}" "/* QX-PROTOCOL */" marker)
if(marker EQUAL -1)
  message(FATAL_ERROR "${IN} has no line /* QX-PROTOCOL */ for the protocol's constants")
endif()
string(REPLACE "/* QX-PROTOCOL */" "${protocol}" text "${text}")
string(FIND "${text}" ")QXPAGE\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the text that ends the embedded string")
endif()
file(WRITE "${OUT}.new" "// Made by the build from ${IN}.\n#include \"hosts/classroom/pages.h\"\n\nnamespace classroom {\n\nconst std::string_view ${NAME} = R\"QXPAGE(${text})QXPAGE\";\n\n}  // namespace classroom\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
