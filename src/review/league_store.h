// Where the week in review keeps the league file. The review works on a copy in memory,
// changes it record by record as each game is settled, and then hands the whole copy back
// in one step, so that a run stopped at any moment leaves every game either settled in all
// its records (teams, game, header, season totals) or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace linesmith::review {

class LeagueStore {
  public:
    virtual ~LeagueStore() = default;
    // The file's bytes. Throws league::LeagueFileError when it cannot be read.
    virtual std::vector<std::uint8_t> load() = 0;
    // Replaces the file by the bytes, all of them or none, durably before it returns.
    // Throws league::LeagueFileError when that failed; the file is then unchanged.
    virtual void replace(std::span<const std::uint8_t> bytes) = 0;
};

// FOOTBALL.DAT in a season folder.
class FolderLeagueStore : public LeagueStore {
  public:
    explicit FolderLeagueStore(std::filesystem::path folder);
    std::vector<std::uint8_t> load() override;
    void replace(std::span<const std::uint8_t> bytes) override;

  private:
    std::filesystem::path path_;
};

}  // namespace linesmith::review
