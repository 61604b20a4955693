// The control API inside our LUMQSB32.DLL: when KOVASIM_CONTROLE is set at
// the library's loading, a thread of its own serves the API (ApiControle.h)
// on 127.0.0.1 at that port, for as long as the library stays loaded, and
// says the port where ArquivoDaPorta.h tells. Without the variable nothing
// listens and no thread starts.
//
// The server's thread takes the network's lock for each request's own
// reading or change only, never while it reads or writes the network: a
// library call of the program waits at most for one such hand-over.
#pragma once

namespace kova {

class Rede;

namespace controle {

// At the library's loading (DllMain, under the loader's lock): starts the
// server's thread when the variable asks for it. The thread itself opens
// the port once the loading is over.
void AoCarregar(Rede& rede);

// At the library's unloading: with FreeLibrary, the server stops, its
// connections close and its thread ends (a few seconds at most), before
// the library's code goes; at process end the system has ended the thread
// already. In both cases the port's files go.
void AoDescarregar(bool processoTerminando);

}  // namespace controle
}  // namespace kova
