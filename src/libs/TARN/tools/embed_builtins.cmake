# Turns INPUT into a C source file OUTPUT that defines tn_builtinsSource and
# tn_builtinsSourceLength (the text, zero-terminated).
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR length "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"/* Generated from builtins.lua; do not edit. */\n"
"const char tn_builtinsSource[] = {\n${bytes}0x00\n};\n"
"const unsigned int tn_builtinsSourceLength = ${length};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
