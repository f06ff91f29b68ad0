// Any bytes as FOOTBALL.DAT: every record kind and field is read, the typed records are
// written back and read again, and the spread-record texts are bumped. Nothing may read out
// of bounds or crash whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "league/league_file.h"
#include "review/settlement.h"

using namespace linesmith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto device = std::make_unique<league::MemoryRecordDevice>(
        "FOOTBALL.DAT", std::vector<std::uint8_t>(data, data + size));
    league::LeagueFile file(std::move(device));
    for (int record = 1; record <= league::kLeagueRecordCount; ++record) {
        file.readRecord(record);
        for (int field = 0; field <= 6; ++field) {
            (void)file.readNumber(field);
            (void)file.readTextField(field);
        }
    }
    for (int team = 1; team <= league::kTeamCount; ++team) {
        auto record = file.readTeam(team);
        (void)league::parseSpreadRecord(record.spreadRecord);
        for (auto bump :
             {review::RecordBump::Win, review::RecordBump::Loss, review::RecordBump::Tie}) {
            (void)review::bumpRecordText(record.spreadRecord, bump);
        }
    }
    (void)file.readDate();
    auto header = file.readHeader();
    file.writeHeader(header);
    (void)file.readHeader();
    for (int slot = 1; slot <= league::kGameSlots; ++slot) {
        auto game = file.readGame(slot);
        if (game.hasValidTeams()) {
            review::updateSpreadRecords(file, game.home, game.visitor, 21, 17, 1);
        }
        (void)review::settleGame(21, 17, game.spread, game.gameCode, game.bet,
                                 header.vigFraction());
        file.writeGame(slot, game);
    }
    file.writeSeasonTotals(file.readSeasonTotals());
    return 0;
}
