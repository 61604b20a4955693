// A LUMQSB32.DLL that lacks Lumarq_KOVA_LerBuffer: the program must refuse
// to start beside it, before it calls any function. Its .def file exports
// this one stand-in under the other ten names; nothing ever calls it.
extern "C" int FuncaoPresente() { return 1; }
