/*
 * Answers name and conference lookups by team number from one constant table, and keeps a
 * changeable copy of the names in TeamNames. A number outside the league falls to entry 0 in each
 * lookup, so callers need no check first. loadTeamNames discards whatever setTeamName changed.
 */
#include "league/teams.h"

#include <cctype>

namespace linesmith::league {
namespace {

struct TeamEntry {
    std::string_view name;
    Conference conference;
};

// Index = team number; entry 0 is the blank name of "no team".
constexpr std::array<TeamEntry, kTeamCount + 1> kTeams{{
    {"        ", Conference::Afc}, {"49ERS   ", Conference::Nfc}, {"BEARS   ", Conference::Nfc},
    {"COLTS   ", Conference::Afc}, {"BRONCOS ", Conference::Afc}, {"EAGLES  ", Conference::Nfc},
    {"FALCONS ", Conference::Nfc}, {"GIANTS  ", Conference::Nfc}, {"CARDS   ", Conference::Nfc},
    {"BENGALS ", Conference::Afc}, {"JETS    ", Conference::Afc}, {"RAMS    ", Conference::Nfc},
    {"LIONS   ", Conference::Nfc}, {"DOLPHINS", Conference::Afc}, {"PATRIOTS", Conference::Afc},
    {"OILERS  ", Conference::Afc}, {"PACKERS ", Conference::Nfc}, {"COWBOYS ", Conference::Nfc},
    {"RAIDERS ", Conference::Afc}, {"SEAHAWKS", Conference::Afc}, {"BUCS    ", Conference::Nfc},
    {"BROWNS  ", Conference::Afc}, {"VIKINGS ", Conference::Nfc}, {"REDSKINS", Conference::Nfc},
    {"BILLS   ", Conference::Afc}, {"STEELERS", Conference::Afc}, {"CHARGERS", Conference::Afc},
    {"SAINTS  ", Conference::Nfc}, {"CHIEFS  ", Conference::Afc},
}};

// Cuts first and pads second, so "JETS" gains four blanks, "BUCCANEERS" becomes "BUCCANEE" and an
// empty name becomes eight blanks.
std::string fitName(std::string_view name) {
    std::string out(name.substr(0, kTeamNameWidth));
    out.resize(kTeamNameWidth, ' ');
    return out;
}

}  // namespace

// The view points at a string literal and stays valid for the whole run, unlike the reference from
// teamName, whose text setTeamName changes.
std::string_view fixedTeamName(int team) {
    return kTeams[isTeamNumber(team) ? team : 0].name;
}

Conference teamConference(int team) {
    return kTeams[isTeamNumber(team) ? team : 0].conference;
}

std::string titleCase(std::string_view name) {
    std::string out(name);
    // Starting at 1 keeps the first character and lets empty text through. The unsigned char cast
    // is needed because tolower is undefined for negative values other than EOF, which a plain
    // char can hold.
    for (std::size_t i = 1; i < out.size(); ++i) {
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    }
    return out;
}

std::string upperCase(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

void TeamNames::loadTeamNames() {
    // Runs from 0 so that the blank entry is there for teamName to fall back on.
    for (int team = 0; team <= kTeamCount; ++team) {
        names_[team] = std::string(kTeams[team].name);
    }
}

const std::string& TeamNames::teamName(int team) const {
    // Entry 0 always holds the blank name: setTeamName never changes it.
    return names_[isTeamNumber(team) ? team : 0];
}

void TeamNames::setTeamName(int team, std::string_view name) {
    if (isTeamNumber(team)) {
        names_[team] = fitName(name);
    }
}

}  // namespace linesmith::league
