// The control API inside our LUMQSB32.DLL: when KOVASIM_CONTROLE is set at
// the library's loading, a thread of its own serves the API (ApiControle.h)
// on 127.0.0.1 at that port, until it is told to stop or the process ends,
// and says the port where ArquivoDaPorta.h tells. Without the variable nothing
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
// the port once the loading is over. It holds a reference to the library
// for as long as it runs: the program's FreeLibrary does not unload the
// library while the API serves.
void AoCarregar(Rede& rede);

// Tells the server to stop (KovaSim_EncerraControle) and returns at once,
// from any thread. The server's thread then closes its connections and the
// port, removes the port's files and ends, letting its reference to the
// library go (the library is unloaded then if the program freed it).
void Encerra();

// At process end (DllMain): the system has ended the server's thread
// already; the port's files go.
void AoTerminarProcesso();

}  // namespace controle
}  // namespace kova
