#include "handicap/handicap.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/widgets.h"
#include "handicap/analysis_screen.h"
#include "handicap/game_menu.h"
#include "handicap/game_selection.h"
#include "handicap/spread_entry.h"
#include "handicap/week_plays.h"
#include "league/season_changes.h"
#include "league/season_files.h"

namespace linesmith::handicap {

namespace {

// A section starts with empty game slots and no plays.
void clearWeek(league::LeagueModel& model) {
    model.gameSlots = {};
    model.plays.clear();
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
    std::optional<league::SeasonChange> change;
    console::storeOrGiveUp<league::ChangeFailed>(
        session.console, "The Week's Games Were Not Stored", "The Week's Games Were Stored",
        [&] {
            if (!change) {
                change.emplace(league::prepareWeekStore(session.files(), session.model, kind));
            }
            change->run();
        },
        [](const league::ChangeFailed& failure) { return failure.stored(); });
}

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
    const bool regularSeason = context.week >= 1 && context.week <= league::kRegularWeeks;
    std::optional<league::ScheduleFile> schedule;
    if (regularSeason) {
        schedule.emplace(session.files().openSchedule());
    }
    // The section ends after game teamsThisWeek / 2 or gamesThisWeek, whichever comes first.
    const int lastGame = std::clamp(std::min(context.teamsThisWeek / 2, context.gamesThisWeek), 1,
                                    league::kGameSlots);
    for (int gameNumber = 1; gameNumber <= lastGame; ++gameNumber) {
        const std::optional<GameSetup> setup =
            regularSeason ? selectScheduledGame(session, *schedule, gameNumber)
                          : selectPlayoffGame(session, gameNumber);
        if (!setup || !handicapGame(session, run, leagueFile, *setup)) {
            return Next::Quit;
        }
    }
    storeWeekOrGiveUp(session, Mode::Selection);
    return showPlays(session);
}

Next runWeekGames(Session& session) {
    auto& model = session.model;
    const auto& context = model.context;
    clearWeek(model);
    WeekRun run{Mode::Rerun, context.weekTally.stake};
    league::LeagueFile leagueFile = session.files().openLeague();
    const bool regularSeason = context.week >= 1 && context.week <= league::kRegularWeeks;
    std::optional<league::ScheduleFile> schedule;
    if (regularSeason) {
        schedule.emplace(session.files().openSchedule());
    }
    const int games = std::clamp(context.gamesThisWeek, 0, league::kGameSlots);
    for (int k = 1; k <= games; ++k) {
        const league::GameRecord record = leagueFile.readGame(k);
        // A game already reviewed is settled: only the games not yet reviewed run again.
        if (record.reviewMark != league::kMarkNotReviewed) {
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
            setup.visitorGames = context.defaultWeek;
            setup.homeGames = context.defaultWeek;
        }
        drawGameFrame(session.console, k, model.names.teamName(setup.visitor),
                      model.names.teamName(setup.home));
        if (!handicapGame(session, run, leagueFile, setup)) {
            return Next::Quit;
        }
    }
    storeWeekOrGiveUp(session, Mode::Rerun);
    return showPlays(session);
}

}  // namespace linesmith::handicap
