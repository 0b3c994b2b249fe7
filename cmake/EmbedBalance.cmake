# Writes OUTPUT, a source that holds the bytes of INPUT (content/balance.json), so the game, the
# simulator, the tests and the browser build carry the balance numbers without a file read.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from content/balance.json at build time; edit that file instead.\n"
  "#include \"game/balance/Balance.h\"\n\nnamespace orvo {\nnamespace {\n"
  "const unsigned char kBytes[] = {\n${bytes}0};\n} // namespace\n\n"
  "const unsigned char* EmbeddedBalance::data() { return kBytes; }\n"
  "std::size_t EmbeddedBalance::size() { return ${size}; }\n\n} // namespace orvo\n")

