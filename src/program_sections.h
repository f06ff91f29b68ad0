// The sections the main menu reaches, wired as the program runs them: the program's main
// and the tests that run the whole program share this one wiring.
#pragma once

#include "session/session.h"

namespace linesmith {

Sections programSections();

// The session's hooks into sections that other sections call (the betting summary printed
// from the plays screen).
void wireSessionHooks(Session& session);

}  // namespace linesmith
