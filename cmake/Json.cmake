# nlohmann's JSON library (header-only, Debian's nlohmann-json3-dev, from
# tools/setup.sh) for the cross compilers: its folder reached through a link
# in the build tree, given with -isystem, so that the host's own include
# folder never comes onto a cross compiler's path. Targets link kova_json.
set(KOVA_JSON_ORIGEM /usr/include/nlohmann)
if(NOT EXISTS ${KOVA_JSON_ORIGEM}/json.hpp)
  message(FATAL_ERROR "${KOVA_JSON_ORIGEM}/json.hpp is missing: run tools/setup.sh")
endif()
set(KOVA_JSON_LIGACOES ${CMAKE_BINARY_DIR}/cabecalhos-externos)
file(MAKE_DIRECTORY ${KOVA_JSON_LIGACOES})
file(CREATE_LINK ${KOVA_JSON_ORIGEM} ${KOVA_JSON_LIGACOES}/nlohmann SYMBOLIC)
add_library(kova_json INTERFACE)
target_include_directories(kova_json SYSTEM INTERFACE ${KOVA_JSON_LIGACOES})
