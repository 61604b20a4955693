# kova_versao(target ARQUIVO name DESCRICAO text TIPO VFT_APP|VFT_DLL): gives
# the target a version resource made from the project's version, so that its
# file properties show the product, the description and the version.
# DESCRICAO is in Windows-1252 with octal escapes for the bytes past ASCII
# (\341 for a-acute, \343 a-tilde, \347 c-cedilla, \352 e-circumflex,
# \351 e-acute, \227 em dash).
function(kova_versao target)
  cmake_parse_arguments(arg "" "ARQUIVO;DESCRICAO;TIPO" "" ${ARGN})
  set(KOVA_VERSAO_ARQUIVO ${arg_ARQUIVO})
  set(KOVA_VERSAO_DESCRICAO ${arg_DESCRICAO})
  set(KOVA_VERSAO_TIPO ${arg_TIPO})
  get_filename_component(KOVA_VERSAO_INTERNO ${arg_ARQUIVO} NAME_WE)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-versao.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Versao.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# kova_invocador(target): gives a console tool the manifest that makes it run
# as its invoker (cmake/Invocador.manifest). A 32-bit program without one is
# virtualised by UAC: its writes under Program Files "succeed" into the
# user's VirtualStore, and its files never appear where the user asked.
function(kova_invocador target)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-invocador.rc)
  file(WRITE ${rc} "// The invoker's manifest (cmake/Versao.cmake).\n#include <winuser.h>\n"
    "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${PROJECT_SOURCE_DIR}/cmake/Invocador.manifest\"\n")
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/Invocador.manifest)
endfunction()
