# The header-only libraries the control API and its client are built with
# (Boost.Asio and Boost.Beast for HTTP, nlohmann's JSON), as Debian installs
# them (tools/setup.sh). The cross compilers reach them through a folder of
# links in the build tree, never through the host's whole include folder,
# whose own C library headers would shadow mingw's.
set(KOVA_EXTERNOS ${CMAKE_BINARY_DIR}/externos)
file(MAKE_DIRECTORY ${KOVA_EXTERNOS})
foreach(pasta boost nlohmann)
  if(NOT EXISTS /usr/include/${pasta})
    message(FATAL_ERROR "/usr/include/${pasta} is missing: run tools/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${pasta} ${KOVA_EXTERNOS}/${pasta} SYMBOLIC)
endforeach()

# JSON only.
add_library(kova_json INTERFACE)
target_include_directories(kova_json SYSTEM INTERFACE ${KOVA_EXTERNOS})

# HTTP over Winsock: one translation unit of each program includes Beast
# (each costs about half a minute to compile), behind an interface of ours.
add_library(kova_http INTERFACE)
target_include_directories(kova_http SYSTEM INTERFACE ${KOVA_EXTERNOS})
target_link_libraries(kova_http INTERFACE ws2_32 mswsock)
