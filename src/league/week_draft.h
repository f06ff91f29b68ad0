// The week's draft: every game the user confirmed with Next Game in a game selection or a
// rerun that has not been stored yet, kept beside the season so that a run that ends before
// the week is stored (F10, a signal, a closed terminal) can be taken up again where it
// stopped. FOOTBALL.DAT and the ledger never see it; it goes when the week is stored.
//
// The file is text: a first line naming the format, one line for the run and one for each
// game, fields split by tabs. Numbers of the game slot are kept as the bits of their singles,
// so that a resumed game is stored byte for byte as it was entered; names are kept with
// control bytes and '%' written as %XX.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/model.h"

namespace linesmith::league {

inline constexpr std::string_view kDraftFileName = "DRAFT.DAT";

enum class DraftMode { Selection, Rerun };

struct DraftGame {
    int gameNumber = 0;  // the game's slot, 1..14
    GameSlot slot;
    std::optional<PlayEntry> play;  // the program's play the game added, if any
};

struct WeekDraft {
    DraftMode mode = DraftMode::Selection;
    int week = 0;
    float weekBetTotal = 0;  // the week's stake after the last game kept
    std::vector<DraftGame> games;
};

std::string formatDraft(const WeekDraft& draft);
// Nothing when the text is no whole draft (a game out of range, a field that does not read):
// such a draft is never offered.
std::optional<WeekDraft> parseDraft(std::string_view text);

}  // namespace linesmith::league
