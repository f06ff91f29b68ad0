/*
 * Plays table-driven effects, single tones and texts of a small music language by starting and
 * stopping the speaker between waits. For music, parseMusic first turns the whole text into notes
 * with lengths in delay units, updating the MusicState it is given; playMusic then plays that
 * list. The state lives in the Sound object, so octave, tempo, length and articulation carry over
 * to the next text.
 */
#include "console/sound.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace linesmith::console {
namespace {

constexpr std::array<TonePair, 1> kEffect1{{{100, 5}}};
constexpr std::array<TonePair, 1> kEffect2{{{200, 5}}};
constexpr std::array<TonePair, 1> kEffect3{{{400, 5}}};
constexpr std::array<TonePair, 1> kEffect4{{{800, 5}}};
constexpr std::array<TonePair, 1> kEffect5{{{1600, 5}}};
constexpr std::array<TonePair, 4> kEffect6{{{659, 1}, {523, 1}, {659, 1}, {523, 1}}};
constexpr std::array<TonePair, 10> kEffect7{{{300, 1},
                                             {350, 1},
                                             {400, 1},
                                             {450, 1},
                                             {500, 1},
                                             {550, 1},
                                             {600, 1},
                                             {650, 1},
                                             {700, 1},
                                             {750, 1}}};
constexpr std::array<TonePair, 8> kEffect8{
    {{1000, 1}, {1100, 1}, {1200, 1}, {1300, 1}, {1400, 1}, {1500, 1}, {1600, 1}, {1700, 1}}};
constexpr std::array<TonePair, 6> kEffect9{
    {{200, 1}, {400, 1}, {800, 1}, {1600, 1}, {3200, 1}, {6400, 1}}};
constexpr std::array<TonePair, 7> kEffect10{
    {{220, 1}, {330, 1}, {440, 1}, {660, 1}, {880, 1}, {1319, 1}, {1760, 1}}};

// Octave 8 from B sharp (C of octave 9) down to C flat (B of octave 7).
constexpr std::array<int, 14> kNoteTable{8372, 7902, 7458, 7040, 6644, 6272, 5920,
                                         5588, 5274, 4978, 4698, 4434, 4186, 3952};

// Where each natural note A-G sits in kNoteTable.
constexpr std::array<int, 7> kNaturalIndex{3, 1, 12, 10, 8, 7, 5};

// The music language's number for the octave kNoteTable is written in. Each octave below it is one
// right shift, which halves the frequency: A is 7040 in octave 6 and 1760 in octave 4.
constexpr int kTopOctave = 6;

// Reads the music text left to right, skipping characters of code 32 and below.
class MusicReader {
  public:
    explicit MusicReader(std::string_view text) : text_(text) {}

    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    char next() {
        skipBlanks();
        // The zero character stands for the end of the text and matches no command.
        return pos_ < text_.size() ? text_[pos_++] : '\0';
    }
    char peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    // Up to three decimal digits; nothing when no digit follows.
    std::optional<int> number() {
        skipBlanks();
        int value = 0;
        int digits = 0;
        // Three digits at most keep the value at 999 or less, so it cannot overflow; a fourth
        // digit stays in the text. Blanks are skipped before the number but end it, so "1 2" reads
        // as 1.
        while (digits < 3 && pos_ < text_.size() &&
               std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++digits;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        return value;
    }

  private:
    void skipBlanks() {
        // The cast keeps codes above 127 from counting as blanks where char is signed.
        while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= 32) {
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

int wholeNote(const MusicState& s) {
    // A whole note in delay units: tempo 120 gives 256 * 8 = 2048. The tempo must not be 0;
    // parseMusic takes none below 32.
    return (30720 / s.tempo) * 8;
}

MusicNote note(int hz, int length, const MusicState& s) {
    const int d = wholeNote(s) / length;
    // Rounds the sounding part down and leaves the remainder silent, so both add up to d: a
    // quarter note at tempo 120 has 512 units, 448 of them sounding at articulation 7.
    const int sound = d * s.articulation / 8;
    return {hz, sound, d - sound};
}

MusicNote rest(int length, const MusicState& s) {
    return {0, 0, wholeNote(s) / length};
}

}  // namespace

std::span<const TonePair> soundEffect(int number) {
    switch (number) {
        case 1:
            return kEffect1;
        case 2:
            return kEffect2;
        case 3:
            return kEffect3;
        case 4:
            return kEffect4;
        case 5:
            return kEffect5;
        case 6:
            return kEffect6;
        case 7:
            return kEffect7;
        case 8:
            return kEffect8;
        case 9:
            return kEffect9;
        case 10:
            return kEffect10;
        default:
            return {};
    }
}

int noteNumberFrequency(int n) {
    if (n < 1 || n > 84) {
        return 0;
    }
    // Counts down from note 84, the B at table index 1: for note 46, v is 38, so entry 3 (7040) is
    // shifted right by 3 and gives 880.
    const int v = 84 - n;
    return kNoteTable[static_cast<std::size_t>(1 + v % 12)] >> (v / 12);
}

std::vector<MusicNote> parseMusic(std::string_view text, MusicState& state) {
    std::vector<MusicNote> out;
    MusicReader in(text);
    while (!in.atEnd()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(in.next())));
        switch (c) {
            case 'A':
            case 'B':
            case 'C':
            case 'D':
            case 'E':
            case 'F':
            case 'G': {
                // Naturals sit at 1-12, so one step for a sharp or flat stays within the 14
                // entries.
                int index = kNaturalIndex[static_cast<std::size_t>(c - 'A')];
                const char accidental = in.peek();
                if (accidental == '#' || accidental == '+') {
                    in.next();
                    --index;  // a sharp is the entry above
                } else if (accidental == '-') {
                    in.next();
                    ++index;  // a flat the entry below
                }
                int length = state.length;
                // The number is consumed even when out of range; the note then uses the default
                // length. A valid one holds for this note only.
                if (const auto n = in.number(); n && *n >= 1 && *n <= 64) {
                    length = *n;
                }
                // The shift must not be negative, which holds while the octave is 0-6; the octave
                // commands below keep it there.
                const int hz =
                    kNoteTable[static_cast<std::size_t>(index)] >> (kTopOctave - state.octave);
                out.push_back(note(hz, length, state));
                break;
            }
            case 'N': {
                const auto n = in.number();
                if (!n) {
                    break;
                }
                // Numbers 1-84 sound, 0 and 85-96 are rests, higher ones are dropped. The default
                // length applies, since the digits after N are the note itself.
                if (*n == 0 || (*n >= 85 && *n <= 96)) {
                    out.push_back(rest(state.length, state));
                } else if (*n <= 84) {
                    out.push_back(note(noteNumberFrequency(*n), state.length, state));
                }
                break;
            }
            case 'O':
                if (const auto n = in.number(); n && *n <= kTopOctave) {
                    state.octave = *n;
                }
                break;
            case '>':
                state.octave = std::min(state.octave + 1, kTopOctave);
                break;
            case '<':
                state.octave = std::max(state.octave - 1, 0);
                break;
            case 'T':
                // A tempo below 32 is read and ignored, which also keeps wholeNote from dividing
                // by 0.
                if (const auto n = in.number(); n && *n >= 32) {
                    state.tempo = *n;
                }
                break;
            case 'L':
                if (const auto n = in.number(); n && *n >= 1 && *n <= 64) {
                    state.length = *n;
                }
                break;
            case 'P':
                // Unlike L, a rest takes lengths above 64 too. At tempo 255, P999 divides 960 by
                // 999 and gives a rest of 0 units.
                if (const auto n = in.number(); n && *n >= 1) {
                    out.push_back(rest(*n, state));
                }
                break;
            case 'M': {
                // The letter after M is consumed whatever it is, so the F of "MF" is not played as
                // a note.
                const char kind =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(in.next())));
                if (kind == 'L') {
                    state.articulation = 8;
                } else if (kind == 'N') {
                    state.articulation = 7;
                } else if (kind == 'S') {
                    state.articulation = 6;
                }
                break;
            }
            default:
                break;  // anything else is ignored
        }
    }
    return out;
}

void Sound::playEffect(int number) {
    if (silent()) {
        return;
    }
    // Starting on a tick change gives the first pair its full length. An unknown effect number
    // also waits this tick.
    timing_.waitTicks(1);
    const auto pairs = soundEffect(number);
    if (pairs.empty()) {
        return;
    }
    for (const TonePair& p : pairs) {
        speaker_.startTone(p.hz);
        timing_.waitTicks(p.ticks);
    }
    speaker_.stop();
}

void Sound::tone(int hz, int ticks) {
    if (hz < kLowestTone || silent()) {
        return;
    }
    speaker_.startTone(hz);
    timing_.waitTicks(ticks);
    speaker_.stop();
}

namespace {
// One delay unit, 1/54 of a tick of 1/18.2 second, in microseconds (about 1017).
std::uint64_t unitsToMicros(int units) {
    // Multiplies before dividing and writes 18.2 as 182 / 10 to stay in whole numbers: 512 units
    // give 520960 microseconds.
    return static_cast<std::uint64_t>(units) * 1'000'000ULL * 10 / (182ULL * kUnitsPerTick);
}
}  // namespace

void Sound::playMusic(std::string_view text) {
    // Has to come before the silence test, or a muted text would not change the state for the next
    // one.
    const std::vector<MusicNote> notes = parseMusic(text, music_);
    if (silent()) {
        return;
    }
    for (const MusicNote& n : notes) {
        // With octaves 0-6 the lowest pitch parseMusic yields is 3952 >> 6 = 61 Hz, so the other
        // branch is where its rests go.
        if (n.hz >= kLowestTone && n.soundUnits > 0) {
            speaker_.startTone(n.hz);
            timing_.pauseMicros(unitsToMicros(n.soundUnits));
            if (n.silentUnits == 0) {
                continue;  // legato: the next note follows without a gap
            }
            speaker_.stop();
        } else {
            // A legato note may still be sounding, so the rest has to switch it off.
            speaker_.stop();
            timing_.pauseMicros(unitsToMicros(n.soundUnits));
        }
        timing_.pauseMicros(unitsToMicros(n.silentUnits));
    }
    // Ends a last note that was legato.
    speaker_.stop();
}

}  // namespace linesmith::console
