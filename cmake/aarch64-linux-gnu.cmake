# Compilazione incrociata per Linux su ARM a 64 bit con il cross compiler di Debian
# (pacchetto g++-aarch64-linux-gnu); il programma si prova con qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Statico: qemu-aarch64 lo avvia senza le librerie di ARM.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
