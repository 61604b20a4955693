# kova_simbolos_a_parte(<target>): the target's file goes without its symbols
# and debugging information, which stay beside it in <file>.debug (a debugger
# finds them by the link left in the file). Wine reads a program's or a
# library's every section when it loads it, debugging ones included: a
# library of a few hundred kilobytes of code carries megabytes of them, read
# again at each start.
function(kova_simbolos_a_parte alvo)
  add_custom_command(TARGET ${alvo} POST_BUILD
    COMMAND ${KOVA_OBJCOPY} --only-keep-debug $<TARGET_FILE:${alvo}> $<TARGET_FILE:${alvo}>.debug
    COMMAND ${KOVA_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${alvo}>.debug $<TARGET_FILE:${alvo}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${alvo}>
    VERBATIM)
endfunction()
