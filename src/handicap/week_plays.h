// The week's plays: the summary of the plays the two methods agreed on, once the week is
// stored (league/season_changes.h). Both of the screen's choices end the program.
#pragma once

#include "console/menu_bar.h"
#include "handicap/week_run.h"
#include "session/session.h"

namespace linesmith::handicap {

// The plays screen's bar on row 25 and its prompt on row 23, with a click area on each key.
const console::MenuBar& playsMenuBar();

// The plays screen and its prompts. Returns Next::Quit: every way out of it ends the
// program through the quit path.
Next showPlays(Session& session);

}  // namespace linesmith::handicap
