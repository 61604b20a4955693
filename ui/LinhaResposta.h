// Assembly of the lines of a framed reply, kept apart from the window so it
// can be checked on its own.
#pragma once

#include <string>
#include <string_view>

// The line the log shows for the bytes stored since the last line end. Zero
// bytes (ticks on which the terminal had nothing pending) are left out; then a
// closing CR is cut, and the LF just before it, if there is one. Anything else
// is kept, so a line that ends with CR alone keeps its last character.
std::string LinhaResposta(std::string_view guardado);
