// A LUMQSB32.DLL that lacks Lumarq_KOVA_LerBuffer: the program must refuse
// to start beside it, before it calls any function. Its definition file,
// written by the build from device/LUMQSB32.funcoes (tests/CMakeLists.txt), exports
// this one stand-in under every other name; nothing ever calls it.
extern "C" int FuncaoPresente() { return 1; }
