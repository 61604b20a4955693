# The definition files of our LUMQSB32.DLLs (the device library's import
# library, the virtual terminal, the recorder), written by the build for this
# architecture from one list: the eleven functions of device/Funcoes.h with
# the bytes of their arguments, and a library's own functions after them.
# - x86_64: the plain names.
# - i686: the __stdcall names carry the bytes of their arguments (`name@N`);
#   a DLL is linked with --kill-at and the import library made with
#   dlltool -k, so the DLLs export, and the programs import, the plain names.
# Editing device/Funcoes.h runs the configuration again.

set(KOVA_FUNCOES_H ${CMAKE_CURRENT_LIST_DIR}/../device/Funcoes.h)
cmake_path(NORMAL_PATH KOVA_FUNCOES_H)

# The eleven functions as `name@N`, in their order.
function(kova_funcoes_do_dispositivo saida)
  set(forma "Funcao\\{\"([A-Za-z0-9_]+)\", *([0-9]+)\\}")
  file(STRINGS ${KOVA_FUNCOES_H} linhas REGEX "${forma}")
  set(funcoes "")
  foreach(linha IN LISTS linhas)
    string(REGEX MATCH "${forma}" _ "${linha}")
    list(APPEND funcoes "${CMAKE_MATCH_1}@${CMAKE_MATCH_2}")
  endforeach()
  if(NOT funcoes)
    message(FATAL_ERROR "${KOVA_FUNCOES_H}: no line of the form Funcao{\"name\", bytes}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KOVA_FUNCOES_H})
  set(${saida} ${funcoes} PARENT_SCOPE)
endfunction()

# kova_escreve_def(<file> [EXTRAS <name@N>...] [SEM <name>...] [COMO <symbol>]):
# writes <file>, the eleven functions and the EXTRAS, each given with the
# bytes of its arguments; SEM leaves functions out; COMO exports every name
# as that one plain symbol (a stand-in library for tests). The file is
# rewritten only when its text changes.
function(kova_escreve_def arquivo)
  cmake_parse_arguments(arg "" "COMO" "EXTRAS;SEM" ${ARGN})
  kova_funcoes_do_dispositivo(funcoes)
  foreach(sem IN LISTS arg_SEM)
    list(FILTER funcoes EXCLUDE REGEX "^${sem}@")
  endforeach()
  foreach(extra IN LISTS arg_EXTRAS)
    if(NOT extra MATCHES "^[A-Za-z_][A-Za-z0-9_]*@[0-9]+$")
      message(FATAL_ERROR "kova_escreve_def: ${extra} is not name@bytes")
    endif()
  endforeach()
  set(texto "; Written by the build (cmake/Exportacoes.cmake): the functions of device/Funcoes.h")
  if(arg_EXTRAS)
    string(APPEND texto ", then this library's own")
  endif()
  string(APPEND texto ".\n")
  string(APPEND texto "LIBRARY \"LUMQSB32.DLL\"\nEXPORTS\n")
  foreach(funcao IN LISTS funcoes arg_EXTRAS)
    if(KOVA_64_BITS OR arg_COMO)
      string(REGEX REPLACE "@[0-9]+$" "" funcao "${funcao}")
    endif()
    if(arg_COMO)
      string(APPEND funcao " = ${arg_COMO}")
    endif()
    string(APPEND texto "    ${funcao}\n")
  endforeach()
  set(antes "")
  if(EXISTS ${arquivo})
    file(READ ${arquivo} antes)
  endif()
  if(NOT antes STREQUAL texto)
    file(WRITE ${arquivo} "${texto}")
  endif()
endfunction()

# kova_exporta_funcoes(<target> [EXTRAS <name@N>...]): the DLL <target>
# exports the eleven functions and the EXTRAS by their plain names.
function(kova_exporta_funcoes alvo)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${alvo}.def)
  kova_escreve_def(${def} ${ARGN})
  target_sources(${alvo} PRIVATE ${def})
  if(NOT KOVA_64_BITS)
    target_link_options(${alvo} PRIVATE -Wl,--kill-at)
  endif()
endfunction()
