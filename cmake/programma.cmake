# Controlla, prima dei test, che il programma da provare ci sia.
# Uso: cmake -DPROGRAMMA=percorso -P programma.cmake
if(NOT EXISTS "${PROGRAMMA}")
  # build-mingw/quoziente.exe viene dal preset mingw, build-aarch64/quoziente da aarch64.
  string(REGEX MATCH "build-([^/]+)/[^/]+$" cartella "${PROGRAMMA}")
  if(CMAKE_MATCH_1)
    message(FATAL_ERROR "manca ${PROGRAMMA}: compilalo prima con "
                        "cmake --preset ${CMAKE_MATCH_1} && cmake --build --preset ${CMAKE_MATCH_1}")
  endif()
  message(FATAL_ERROR "manca ${PROGRAMMA}: compilalo prima")
endif()
