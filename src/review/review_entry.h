// The week in review as the main menu reaches it: the section's introduction, the check of
// the stored week against the current one with its warning, then the review itself.
#pragma once

#include "flow/session.h"
#include "review/league_store.h"

namespace linesmith::review {

// Returns Next::MainMenu (also after Esc in the introduction or the warning) or Next::Quit.
Next reviewEntry(Session& session, LeagueStore& store);

// The section seam: the review of FOOTBALL.DAT in the session's folder.
Next runReview(Session& session);

}  // namespace linesmith::review
