// The week in review as the main menu reaches it: the section's introduction, the check of
// the stored week against the current one with its warning, then the review itself.
#pragma once

#include "league/season_files.h"
#include "session/session.h"

namespace linesmith::review {

// Returns Next::MainMenu (also after Esc in the introduction or the warning) or Next::Quit.
Next reviewEntry(Session& session, league::SeasonFiles& files);

// The section seam: the review on the session's season files.
Next runReview(Session& session);

}  // namespace linesmith::review
