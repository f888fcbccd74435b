# Fails the build when a platform header (SDL, FFmpeg, iconv, fontconfig, pixman, espeak-ng, MeCab)
# is included outside platform/, or sqlite3.h outside db/ and tools/.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/app/* ${SOURCE_DIR}/core/* ${SOURCE_DIR}/text/* ${SOURCE_DIR}/db/* ${SOURCE_DIR}/script/*
  ${SOURCE_DIR}/stage/* ${SOURCE_DIR}/usa/* ${SOURCE_DIR}/saves/* ${SOURCE_DIR}/menus/*
  ${SOURCE_DIR}/extras/* ${SOURCE_DIR}/tests/* ${SOURCE_DIR}/bench/* ${SOURCE_DIR}/fuzz/*
  ${SOURCE_DIR}/tools/*)
set(bad "")
foreach(f ${sources})
  if(NOT f MATCHES "\\.(h|hpp|cpp|cc)$")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(l ${lines})
    if(l MATCHES "[<\"](SDL|libav|libsw|iconv\\.h|fontconfig|pixman|espeak|mecab\\.h)")
      list(APPEND bad "${f}: ${l}")
    endif()
    if(l MATCHES "[<\"]sqlite3\\.h" AND NOT f MATCHES "^(db|tools)/")
      list(APPEND bad "${f}: ${l}")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n  " msg "${bad}")
  message(FATAL_ERROR "Headers included outside their seam:\n  ${msg}")
endif()
