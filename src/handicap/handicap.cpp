#include "handicap/handicap.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/widgets.h"
#include "handicap/analysis_screen.h"
#include "handicap/game_menu.h"
#include "handicap/game_selection.h"
#include "handicap/spread_entry.h"
#include "handicap/week_plays.h"
#include "league/season_changes.h"
#include "league/season_files.h"
#include "league/week_draft.h"

namespace linesmith::handicap {

namespace {

// A section starts with empty game slots and no plays.
void clearWeek(league::LeagueModel& model) {
    model.gameSlots = {};
    model.plays.clear();
}

// A reviewed game in a rerun keeps its record: its slot holds the record's bet, so that what
// is shown and printed of the week covers all of it. The names are as the game's own run gave
// them: the visitor's in title case, the home team's as it stands.
void keepReviewedGame(league::LeagueModel& model, int slot, const league::GameRecord& record) {
    if (slot < 1 || slot > league::kGameSlots || !record.hasValidTeams()) {
        return;
    }
    league::GameSlot kept;
    kept.home = record.home;
    kept.visitor = record.visitor;
    kept.spread = record.spread;
    kept.homeAdvantage = record.homeAdvantage;
    kept.bet = record.bet;
    kept.gameCode = record.gameCode;
    const std::string home = model.names.teamName(record.home);
    const std::string visitor = league::titleCase(model.names.teamName(record.visitor));
    switch (league::decodeGameCode(record.gameCode).bet) {
        case league::Side::Home:
            kept.betTeam = home;
            kept.betOpponent = visitor;
            break;
        case league::Side::Visitor:
            kept.betTeam = visitor;
            kept.betOpponent = home;
            break;
        case league::Side::None:
            break;
    }
    model.gameSlots[static_cast<std::size_t>(slot)] = kept;
}

// The games counts of a stored game: from the schedule entry of the week whose home team
// is the game's home team. A game the schedule does not hold counts the week itself for
// both teams (every earlier week played, plus this one).
void scheduledGamesCounts(league::ScheduleFile& schedule, int week, GameSetup& setup) {
    setup.visitorGames = week;
    setup.homeGames = week;
    for (int g = 1; g <= league::gamesInWeek(week); ++g) {
        const league::ScheduleGame game = schedule.scheduleGame(week, g);
        if (game.home == setup.home) {
            setup.visitorGames = game.visitorGamesBefore + 1;
            setup.homeGames = game.homeGamesBefore + 1;
            return;
        }
    }
}

// The week's games into the season as one change; when a step fails the user may try it
// again (the games stay in memory) or give up, which ends the run with the reason. A failure
// after FOOTBALL.DAT took the week is said as such, and giving up on it carries on.
void storeWeekOrGiveUp(Session& session, Mode mode) {
    const league::WeekStore kind =
        mode == Mode::Selection ? league::WeekStore::Selection : league::WeekStore::Rerun;
    console::runChangeOrGiveUp<league::ChangeFailed>(
        session.console, "The Week's Games Were Not Stored", "The Week's Games Were Stored",
        [&] { return league::prepareWeekStore(session.files(), session.model, kind); });
}

league::DraftMode draftMode(Mode mode) {
    return mode == Mode::Rerun ? league::DraftMode::Rerun : league::DraftMode::Selection;
}

// The week's draft as it is being entered: every game confirmed with Next Game is written
// beside the season at once, so that a run ended before the week is stored can resume.
class DraftKeeper {
  public:
    DraftKeeper(Session& session, Mode mode) : session_(session) {
        draft_.mode = draftMode(mode);
        draft_.week = session.model.context.week;
    }

    // A draft of this week and kind of run, offered back: "Resume The N Games Entered ?".
    // YES restores its games and bets into the model and the run, NO discards it. False
    // after F10. `fits` says, game by game in order, whether the draft's games are still
    // the week's (its teams where the run would take them).
    bool offer(WeekRun& run, const std::function<bool(const league::DraftGame&)>& fits) {
        std::optional<league::WeekDraft> kept;
        try {
            if (const std::optional<std::string> text = session_.files().loadDraft()) {
                kept = league::parseDraft(*text);
            }
        } catch (const std::runtime_error&) {
            // A draft that cannot be read is not offered; the next game kept replaces it.
        }
        if (!kept || kept->mode != draft_.mode || kept->week != draft_.week ||
            kept->games.empty() || !std::ranges::all_of(kept->games, fits)) {
            return true;
        }
        console::Console& con = session_.console;
        con.mouseHide();
        con.setColor(console::attr::kNormal);
        con.clearScreen();
        const std::string question =
            "Resume The " + std::to_string(kept->games.size()) + " Games Entered ?";
        console::writeCentred(con, console::place::kQuestionRow, question);
        const std::optional<char> answer = console::yesNo(con, session_.mouse, 'Y');
        if (!answer) {
            return false;
        }
        if (*answer == 'N') {
            discard();
            return true;
        }
        league::LeagueModel& model = session_.model;
        for (const league::DraftGame& game : kept->games) {
            model.gameSlots[static_cast<std::size_t>(game.gameNumber)] = game.slot;
            if (game.play) {
                model.plays.add(*game.play);
            }
        }
        run.weekBetTotal = kept->weekBetTotal;
        draft_ = *kept;
        return true;
    }

    bool holds(int gameNumber) const {
        return std::ranges::any_of(draft_.games, [gameNumber](const league::DraftGame& game) {
            return game.gameNumber == gameNumber;
        });
    }
    int games() const { return static_cast<int>(draft_.games.size()); }
    const std::vector<league::DraftGame>& kept() const { return draft_.games; }

    // Game `gameNumber` was confirmed: its slot and the play it added go into the draft.
    void keep(int gameNumber, int playsBefore, const WeekRun& run) {
        const league::LeagueModel& model = session_.model;
        league::DraftGame game;
        game.gameNumber = gameNumber;
        game.slot = model.gameSlots[static_cast<std::size_t>(gameNumber)];
        if (model.plays.count > playsBefore) {
            game.play = model.plays.entries[static_cast<std::size_t>(model.plays.count)];
        }
        draft_.games.push_back(std::move(game));
        draft_.weekBetTotal = run.weekBetTotal;
        try {
            session_.files().saveDraft(league::formatDraft(draft_));
        } catch (const std::runtime_error&) {
            // The draft only helps a run that ends early: a folder that cannot take it must
            // not stop the week, which is still whole in memory and stored at its end.
        }
    }

    void discard() {
        try {
            session_.files().removeDraft();
        } catch (const std::runtime_error&) {
            // Left behind, it is offered again only in a run of the same week and kind.
        }
    }

  private:
    Session& session_;
    league::WeekDraft draft_;
};

}  // namespace

bool handicapGame(Session& session, WeekRun& run, league::LeagueFile& leagueFile,
                  const GameSetup& setup) {
    console::Console& con = session.console;
    Matchup matchup = loadMatchup(session, leagueFile, setup);
    BetState bet;
    float homeFieldDefault = 0;
    if (run.mode == Mode::Rerun && setup.stored) {
        bet.amount = setup.stored->bet;
        bet.storedAmount = setup.stored->bet;
        homeFieldDefault = setup.stored->homeAdvantage;
    }
    const std::optional<StoredGame> stored =
        run.mode == Mode::Rerun ? setup.stored : std::optional<StoredGame>{};
    for (;;) {
        if (!askSpread(session, matchup, stored) ||
            !askHomeField(session, matchup, homeFieldDefault)) {
            return false;
        }
        const PickFigures figures = computePick(matchup);
        // A stored bet stands until the bet window changes it; a changed bet stays as it
        // was left, also when the game is run again.
        if (stored && !bet.touched) {
            restoreStoredBet(bet, matchup, stored->gameCode);
        }
        drawAnalysis(con, matchup, figures,
                     AnalysisView{.sundayDate = session.model.context.sundayDate,
                                  .gameNumber = setup.gameNumber,
                                  .includePriorSeason = session.model.context.includePriorSeason,
                                  .betAmount = bet.amount,
                                  .betTeam = bet.team,
                                  .weekBetTotal = run.weekBetTotal,
                                  .mode = run.mode});
        switch (runGameMenu(session, matchup, bet, run)) {
            case MenuChoice::Quit:
                return false;
            case MenuChoice::NextGame:
                acceptGame(session.model, setup.gameNumber, matchup, bet, run);
                return true;
            case MenuChoice::RunAgain:
                // A selection run drops the game's bet; a rerun keeps it as it stands.
                if (run.mode == Mode::Selection) {
                    bet = BetState{};
                }
                drawGameFrame(con, setup.gameNumber, matchup.visitor.name, matchup.home.name);
                break;
        }
    }
}

Next runGameSelection(Session& session) {
    auto& model = session.model;
    const auto& context = model.context;
    clearWeek(model);
    WeekRun run{Mode::Selection, 0};
    league::LeagueFile leagueFile = session.files().openLeague();
    const bool regularSeason = league::isRegularWeek(context.week);
    std::optional<league::ScheduleFile> schedule;
    if (regularSeason) {
        schedule.emplace(session.files().openSchedule());
    }
    // The section ends after game teamsThisWeek / 2 or gamesThisWeek, whichever comes first.
    const int lastGame =
        std::clamp(std::min(league::gamesOfTeams(context.teamsThisWeek), context.gamesThisWeek), 1,
                   league::kGameSlots);
    DraftKeeper draft(session, Mode::Selection);
    // A drafted game is taken in the list (or its two teams in the grid) as when it was
    // chosen; one the schedule no longer holds spoils the draft.
    std::vector<int> listed;
    int nextGame = 1;  // a selection's games are numbered as they were chosen
    const auto fits = [&](const league::DraftGame& game) {
        if (game.gameNumber != nextGame++ || game.gameNumber > lastGame) {
            return false;
        }
        if (!regularSeason) {
            return true;
        }
        for (int k = 1; k <= std::min(league::gamesInWeek(context.week), league::kGameSlots); ++k) {
            const league::ScheduleGame scheduled = schedule->scheduleGame(context.week, k);
            if (scheduled.visitor == game.slot.visitor && scheduled.home == game.slot.home &&
                std::ranges::find(listed, k) == listed.end()) {
                listed.push_back(k);
                return true;
            }
        }
        return false;
    };
    if (!draft.offer(run, fits)) {
        return Next::Quit;
    }
    if (draft.games() > 0) {
        for (const int k : listed) {
            model.teamStatus[static_cast<std::size_t>(k)] = league::kTaken;
        }
        if (!regularSeason) {
            for (const league::DraftGame& game : draft.kept()) {
                model.teamStatus[static_cast<std::size_t>(game.slot.visitor)] = league::kTaken;
                model.teamStatus[static_cast<std::size_t>(game.slot.home)] = league::kTaken;
            }
        }
    }
    for (int gameNumber = draft.games() + 1; gameNumber <= lastGame; ++gameNumber) {
        const std::optional<GameSetup> setup =
            regularSeason ? selectScheduledGame(session, *schedule, gameNumber)
                          : selectPlayoffGame(session, gameNumber);
        const int playsBefore = model.plays.count;
        if (!setup || !handicapGame(session, run, leagueFile, *setup)) {
            return Next::Quit;
        }
        draft.keep(gameNumber, playsBefore, run);
    }
    storeWeekOrGiveUp(session, Mode::Selection);
    draft.discard();
    return showPlays(session);
}

Next runWeekGames(Session& session) {
    auto& model = session.model;
    const auto& context = model.context;
    clearWeek(model);
    WeekRun run{Mode::Rerun, context.weekTally.stake};
    league::LeagueFile leagueFile = session.files().openLeague();
    const bool regularSeason = league::isRegularWeek(context.week);
    std::optional<league::ScheduleFile> schedule;
    if (regularSeason) {
        schedule.emplace(session.files().openSchedule());
    }
    const int games = std::clamp(context.gamesThisWeek, 0, league::kGameSlots);
    DraftKeeper draft(session, Mode::Rerun);
    // A drafted game is one of the stored week's games not yet reviewed, with its teams.
    const auto fits = [&](const league::DraftGame& game) {
        if (game.gameNumber > games) {
            return false;
        }
        const league::GameRecord record = leagueFile.readGame(game.gameNumber);
        return record.reviewMark == league::kMarkNotReviewed &&
               record.visitor == game.slot.visitor && record.home == game.slot.home;
    };
    if (!draft.offer(run, fits)) {
        return Next::Quit;
    }
    for (int k = 1; k <= games; ++k) {
        if (draft.holds(k)) {
            continue;
        }
        const league::GameRecord record = leagueFile.readGame(k);
        // A game already reviewed is settled: only the games not yet reviewed run again.
        if (record.reviewMark != league::kMarkNotReviewed) {
            keepReviewedGame(model, k, record);
            continue;
        }
        if (!record.hasValidTeams()) {
            throw league::LeagueFileError(leagueFile.name() + ": game record " +
                                          std::to_string(league::kWeekHeaderRecord + k) +
                                          " names no valid teams");
        }
        GameSetup setup;
        setup.gameNumber = k;
        setup.visitor = record.visitor;
        setup.home = record.home;
        setup.stored = StoredGame{record.spread, record.homeAdvantage, record.bet, record.gameCode};
        if (regularSeason) {
            scheduledGamesCounts(*schedule, context.week, setup);
        } else {
            setup.visitorGames = context.playoffTeamGames;
            setup.homeGames = context.playoffTeamGames;
        }
        drawGameFrame(session.console, k, model.names.teamName(setup.visitor),
                      model.names.teamName(setup.home));
        const int playsBefore = model.plays.count;
        if (!handicapGame(session, run, leagueFile, setup)) {
            return Next::Quit;
        }
        draft.keep(k, playsBefore, run);
    }
    storeWeekOrGiveUp(session, Mode::Rerun);
    draft.discard();
    return showPlays(session);
}

}  // namespace linesmith::handicap
