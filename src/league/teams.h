// The fixed table of the league's 28 teams and the in-memory table of their names.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace linesmith::league {

// Teams are numbered 1..28; the number is the record number in the team files and the
// value stored in every schedule and game record.
inline constexpr int kTeamCount = 28;
// Every team name is exactly this many characters, blank-padded on the right.
inline constexpr int kTeamNameWidth = 8;

enum class Conference { Nfc, Afc };

// True for a team number 1..28.
constexpr bool isTeamNumber(int team) {
    return team >= 1 && team <= kTeamCount;
}

// The fixed upper-case 8-character name of a team ("49ERS   " for 1, "CHIEFS  " for 28).
// A number outside 1..28 gives eight blanks.
std::string_view fixedTeamName(int team);

// The team's conference (the history lists the 14 NFC teams first). Outside 1..28: afc.
Conference teamConference(int team);

// First character kept, the other seven lower-cased: "49ERS   " -> "49ers   ",
// "BEARS   " -> "Bears   ". Works on any text; blanks are kept.
std::string titleCase(std::string_view name);

// Every letter upper-cased (used to restore names a screen turned into title case).
std::string upperCase(std::string_view name);

// The table of 28 names (index = team number) that some screens change in place.
class TeamNames {
  public:
    TeamNames() { loadTeamNames(); }

    // Copies the 28 fixed names into the table again.
    void loadTeamNames();

    // The current text of a team's name; eight blanks for a number outside 1..28.
    const std::string& teamName(int team) const;

    // Replaces a name (cut or blank-padded to 8 characters); ignored outside 1..28.
    void setTeamName(int team, std::string_view name);

  private:
    std::array<std::string, kTeamCount + 1> names_;
};

}  // namespace linesmith::league
