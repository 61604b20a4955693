# From the list of the device library's functions, device/LUMQSB32.funcoes, the
# build writes the rows of device::kFuncoes (FuncoesDaLista.inc), a check of
# device/LUMQSB32.h against the list (ConfereLUMQSB32.cpp), and the
# definition files of our LUMQSB32.DLLs and of the import library (a file is
# rewritten only when its text changes):
# - x86_64: the plain names.
# - i686: the __stdcall names carry the bytes of their arguments (`name@N`,
#   4 for every kind); a DLL is linked with --kill-at and the import library
#   made with dlltool -k, so the DLLs export, and the programs import, the
#   plain names.
set(KOVA_LISTA_DAS_FUNCOES ${CMAKE_CURRENT_LIST_DIR}/../device/LUMQSB32.funcoes)
cmake_path(NORMAL_PATH KOVA_LISTA_DAS_FUNCOES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KOVA_LISTA_DAS_FUNCOES})

# Reads the list into KOVA_FUNCOES_DO_DISPOSITIVO, the functions as
# `name@N`, and KOVA_TABELA_CPP and KOVA_CONFERE_CPP, their lines of the C++
# table and of the check (a kind that is no C type fails the check).
function(kova_le_lista)
  file(STRINGS ${KOVA_LISTA_DAS_FUNCOES} linhas REGEX "^[^#]")
  foreach(linha IN LISTS linhas)
    if(NOT linha MATCHES "^@ stdcall ([A-Za-z_][A-Za-z0-9_]*)\\(([a-z ]*)\\)$")
      message(FATAL_ERROR "${KOVA_LISTA_DAS_FUNCOES}: not `@ stdcall name(kinds)`: ${linha}")
    endif()
    set(nome ${CMAKE_MATCH_1})
    separate_arguments(tipos UNIX_COMMAND "${CMAKE_MATCH_2}")
    set(inteiros ${tipos})
    list(REMOVE_ITEM inteiros str)
    list(LENGTH inteiros inteiros)
    list(LENGTH tipos argumentos)
    math(EXPR bytes "4 * ${argumentos}")
    list(TRANSFORM tipos REPLACE "^long$" "int")
    list(TRANSFORM tipos REPLACE "^byte$" "unsigned char")
    list(TRANSFORM tipos REPLACE "^str$" "const char*")
    list(JOIN tipos ", " tipos)
    list(APPEND funcoes "${nome}@${bytes}")
    string(APPEND tabela "    FuncaoDaBiblioteca{\"${nome}\", ${inteiros}},\n")
    string(APPEND confere "static_assert(std::is_same_v<decltype(&${nome}), int(LUMQSB32_API*)(${tipos})>,
              \"${nome} differs from the list\");\n")
  endforeach()
  set(KOVA_FUNCOES_DO_DISPOSITIVO ${funcoes} PARENT_SCOPE)
  set(KOVA_TABELA_CPP "${tabela}" PARENT_SCOPE)
  set(KOVA_CONFERE_CPP "${confere}" PARENT_SCOPE)
endfunction()
kova_le_lista()

# kova_escreve_tabela(<folder>): writes FuncoesDaLista.inc (the rows of
# device::kFuncoes) and ConfereLUMQSB32.cpp into <folder>.
function(kova_escreve_tabela pasta)
  set(origem "// Written by the build from device/LUMQSB32.funcoes (cmake/Exportacoes.cmake)")
  file(GENERATE OUTPUT ${pasta}/FuncoesDaLista.inc CONTENT "${origem}.\n${KOVA_TABELA_CPP}")
  file(GENERATE OUTPUT ${pasta}/ConfereLUMQSB32.cpp CONTENT "${origem}:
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
  set(texto "; Written by the build (cmake/Exportacoes.cmake): the functions of device/LUMQSB32.funcoes.
LIBRARY \"LUMQSB32.DLL\"\nEXPORTS\n")
  foreach(funcao IN LISTS KOVA_FUNCOES_DO_DISPOSITIVO)
    string(REGEX REPLACE "@[0-9]+$" "" nome "${funcao}")
    if(nome IN_LIST arg_SEM)
      continue()
    elseif(arg_COMO)
      set(funcao "${nome} = ${arg_COMO}")
    elseif(KOVA_64_BITS)
      set(funcao ${nome})
    endif()
    string(APPEND texto "    ${funcao}\n")
  endforeach()
  file(GENERATE OUTPUT ${arquivo} CONTENT "${texto}")
endfunction()

# kova_exporta_funcoes(<target>): the DLL <target> exports the functions of
# the list by their plain names (and what it marks __declspec(dllexport), by
# its plain name too).
function(kova_exporta_funcoes alvo)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${alvo}.def)
  kova_escreve_def(${def})
  target_sources(${alvo} PRIVATE ${def})
  if(NOT KOVA_64_BITS)
    target_link_options(${alvo} PRIVATE -Wl,--kill-at)
  endif()
endfunction()
