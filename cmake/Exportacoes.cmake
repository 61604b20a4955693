# The device library's functions come from one list, device/LUMQSB32.spec:
# their names in order, with the kinds of their arguments. From it the build
# writes, when it is configured, the table device::kFuncoes
# (FuncoesDaLista.h), a check of the declarations of device/LUMQSB32.h
# against the list (ConfereLUMQSB32.cpp), and the definition files of our
# LUMQSB32.DLLs (the device library's import library, the virtual terminal,
# the recorder):
# - x86_64: the plain names.
# - i686: the __stdcall names carry the bytes of their arguments (`name@N`);
#   a DLL is linked with --kill-at and the import library made with
#   dlltool -k, so the DLLs export, and the programs import, the plain names.
# Editing the list runs the configuration again.

set(KOVA_LISTA_DAS_FUNCOES ${CMAKE_CURRENT_LIST_DIR}/../device/LUMQSB32.spec)
cmake_path(NORMAL_PATH KOVA_LISTA_DAS_FUNCOES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KOVA_LISTA_DAS_FUNCOES})

# The C type of each kind of argument; each takes 4 bytes on the 32-bit stack.
set(KOVA_TIPO_long "int")
set(KOVA_TIPO_byte "unsigned char")
set(KOVA_TIPO_char "char")
set(KOVA_TIPO_str "const char*")

# Reads the list: KOVA_FUNCOES_DO_DISPOSITIVO, the functions as `name@N`;
# KOVA_TABELA_CPP and KOVA_CONFERE_CPP, their lines of the C++ table and of
# the check.
function(kova_le_lista)
  file(STRINGS ${KOVA_LISTA_DAS_FUNCOES} linhas REGEX "^[^#]")
  foreach(linha IN LISTS linhas)
    if(NOT linha MATCHES "^@ stdcall ([A-Za-z_][A-Za-z0-9_]*)\\(([a-z ]*)\\)$")
      message(FATAL_ERROR "${KOVA_LISTA_DAS_FUNCOES}: not `@ stdcall name(kinds)`: ${linha}")
    endif()
    set(nome ${CMAKE_MATCH_1})
    separate_arguments(tipos UNIX_COMMAND "${CMAKE_MATCH_2}")
    set(tiposC "")
    set(inteiros 0)
    foreach(tipo IN LISTS tipos)
      if(NOT DEFINED KOVA_TIPO_${tipo})
        message(FATAL_ERROR "${KOVA_LISTA_DAS_FUNCOES}: ${nome}: `${tipo}` is not a kind of argument")
      endif()
      list(APPEND tiposC "${KOVA_TIPO_${tipo}}")
      if(NOT tipo STREQUAL "str")
        math(EXPR inteiros "${inteiros} + 1")
      endif()
    endforeach()
    list(LENGTH tipos argumentos)
    math(EXPR bytes "4 * ${argumentos}")
    list(APPEND funcoes "${nome}@${bytes}")
    string(APPEND tabela "    FuncaoDaBiblioteca{\"${nome}\", ${inteiros}},\n")
    list(JOIN tiposC ", " tiposC)
    string(APPEND confere "static_assert(std::is_same_v<decltype(&${nome}), int(LUMQSB32_API*)(${tiposC})>,\n              \"${nome} differs from the list\");\n")
  endforeach()
  set(KOVA_FUNCOES_DO_DISPOSITIVO ${funcoes} PARENT_SCOPE)
  set(KOVA_TABELA_CPP "${tabela}" PARENT_SCOPE)
  set(KOVA_CONFERE_CPP "${confere}" PARENT_SCOPE)
endfunction()
kova_le_lista()

# Writes <file> only when its text changes, so that nothing is rebuilt for it
# at each configuration.
function(kova_escreve_se_mudou arquivo texto)
  set(antes "")
  if(EXISTS ${arquivo})
    file(READ ${arquivo} antes)
  endif()
  if(NOT antes STREQUAL texto)
    file(WRITE ${arquivo} "${texto}")
  endif()
endfunction()

# kova_escreve_tabela(<folder>): writes FuncoesDaLista.h (included by
# device/Funcoes.h) and ConfereLUMQSB32.cpp into <folder>.
function(kova_escreve_tabela pasta)
  set(origem "// Written by the build from device/LUMQSB32.spec (cmake/Exportacoes.cmake)")
  kova_escreve_se_mudou(${pasta}/FuncoesDaLista.h "${origem}:\n// the table of device/Funcoes.h, in the list's order.
#pragma once

namespace device {

inline constexpr std::array kFuncoes = {
${KOVA_TABELA_CPP}};

}  // namespace device
")
  kova_escreve_se_mudou(${pasta}/ConfereLUMQSB32.cpp "${origem}:
// LUMQSB32.h declares each function of the list, with its arguments' kinds.
#include <type_traits>

#include \"LUMQSB32.h\"

${KOVA_CONFERE_CPP}")
endfunction()

# kova_escreve_def(<file> [SEM <name>...] [COMO <symbol>]): writes <file>,
# the functions of the list; SEM leaves functions out; COMO exports every
# name as that one plain symbol (a stand-in library for tests).
function(kova_escreve_def arquivo)
  cmake_parse_arguments(arg "" "COMO" "SEM" ${ARGN})
  set(funcoes ${KOVA_FUNCOES_DO_DISPOSITIVO})
  foreach(sem IN LISTS arg_SEM)
    list(FILTER funcoes EXCLUDE REGEX "^${sem}@")
  endforeach()
  set(texto "; Written by the build (cmake/Exportacoes.cmake): the functions of device/LUMQSB32.spec.\n")
  string(APPEND texto "LIBRARY \"LUMQSB32.DLL\"\nEXPORTS\n")
  foreach(funcao IN LISTS funcoes)
    if(KOVA_64_BITS OR arg_COMO)
      string(REGEX REPLACE "@[0-9]+$" "" funcao "${funcao}")
    endif()
    if(arg_COMO)
      string(APPEND funcao " = ${arg_COMO}")
    endif()
    string(APPEND texto "    ${funcao}\n")
  endforeach()
  kova_escreve_se_mudou(${arquivo} "${texto}")
endfunction()

# kova_exporta_funcoes(<target>): the DLL <target> exports the functions of
# the list by their plain names (and whatever else it marks
# __declspec(dllexport), by its plain name too).
function(kova_exporta_funcoes alvo)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${alvo}.def)
  kova_escreve_def(${def})
  target_sources(${alvo} PRIVATE ${def})
  if(NOT KOVA_64_BITS)
    target_link_options(${alvo} PRIVATE -Wl,--kill-at)
  endif()
endfunction()
