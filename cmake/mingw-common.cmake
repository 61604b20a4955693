# Shared part of the two toolchain files; KOVA_TRIPLE names the target.
# The -posix thread model is needed by GoogleTest (std::mutex).
set(CMAKE_C_COMPILER   ${KOVA_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOVA_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${KOVA_TRIPLE}-windres)
set(CMAKE_DLLTOOL      ${KOVA_TRIPLE}-dlltool)
set(KOVA_OBJDUMP       ${KOVA_TRIPLE}-objdump)
set(KOVA_OBJCOPY       ${KOVA_TRIPLE}-objcopy)

set(CMAKE_FIND_ROOT_PATH /usr/${KOVA_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
