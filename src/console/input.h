// Keyboard and mouse input: the key buffer, the mouse pointer and the hotspot
// tables with their hit test. The keys themselves are named in console/keys.h.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/keys.h"

namespace linesmith::console {

// Whether a key text is the single character c, in either case for letters.
bool isKey(std::string_view key, char c);

// A clickable rectangle (bounds included) and the key code a click stands for.
// Code 0 is inert; a negative code reports the record's position in the tested range.
struct Hotspot {
    std::int16_t row1 = 0;
    std::int16_t col1 = 0;
    std::int16_t row2 = 0;
    std::int16_t col2 = 0;
    std::int16_t code = 0;
    constexpr bool contains(int row, int col) const {
        return row >= row1 && row <= row2 && col >= col1 && col <= col2;
    }
    friend bool operator==(const Hotspot&, const Hotspot&) = default;
};

// Records numbered from 1.
class HotspotTable {
  public:
    int size() const { return static_cast<int>(records_.size()); }
    // Record n (1-based); callers keep n within 1..size().
    Hotspot& record(int n) { return records_.at(static_cast<std::size_t>(n - 1)); }
    const Hotspot& record(int n) const { return records_.at(static_cast<std::size_t>(n - 1)); }
    void assign(std::span<const Hotspot> records) {
        records_.assign(records.begin(), records.end());
    }
    void clear() { records_.clear(); }

  private:
    std::vector<Hotspot> records_;
};

// The program's three hotspot tables.
enum class HotspotTableId { Main, List, Second };

// What the list table holds: the screens that share it load a team grid or the game list
// and leave the other tables' records alone.
enum class ListHotspots { None, TeamGrid, GameList };

// Mouse buttons as the hit test reports them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// The key buffer, the mouse state and the hotspot tables. Events from the
// terminal are fed in with `feed`; nothing here waits.
class Input {
  public:
    static constexpr int kStuffLimit = 15;

    // --- keyboard ---
    // The next waiting key, removed from the buffer; empty when none waits.
    // Once the program has been told to end, always F10.
    std::string pollKey();
    // Discards the waiting keys and any click no hit test has seen yet.
    void flushKeys() {
        keys_.clear();
        presses_.clear();
    }
    // Replaces the buffer with the keys of the text ("\0" + scan code is one key);
    // at most 15 keys are kept; an empty text changes nothing.
    void stuffKeys(std::string_view text);
    bool keyWaiting() const { return terminate_ || !keys_.empty(); }
    // Puts a key back in front of the waiting ones.
    void unread(std::string key) { keys_.push_front(std::move(key)); }

    // --- events from the terminal ---
    // Keys go into the buffer, mouse reports update the pointer and buttons;
    // any other event tells the program to end (a signal, the terminal gone).
    void feed(const InputEvent& event);
    // Whether the program was told to end: the quit path should not wait at the exit screen.
    bool terminateRequested() const { return terminate_; }

    // --- mouse ---
    // Resets the mouse: true when a mouse is available; the pointer is hidden (counter -1).
    bool mouseReset(bool available);
    bool mousePresent() const { return present_; }
    void mouseHide();
    void mouseShow();
    int visibilityCounter() const { return visibility_; }
    bool pointerVisible() const { return present_ && visibility_ == 0; }
    // Virtual coordinates: 8 units per cell.
    void mouseMoveTo(int x, int y);
    void mouseTextPointer(int fg, int bg);
    int pointerRow() const { return pointerRow_; }
    int pointerCol() const { return pointerCol_; }
    int pointerFg() const { return pointerFg_; }
    int pointerBg() const { return pointerBg_; }

    // Button state now.
    bool leftDown() const { return left_; }
    bool rightDown() const { return right_; }

    // A new screen starts, or a prompt hands back to its caller: presses made
    // before it do not act on it (a button still held acts nowhere any more).
    void beginScreen() { presses_.clear(); }

    // The hit test over `count` records of the table from record `first`.
    // Without a mouse nothing changes. Otherwise row and col get the pointer's
    // cell. A press that no hit test has taken yet is taken: row and col get
    // its cell, button 1 (left, also with both) or 2, and code the code of
    // the last matching record (its position in the range when negative), or
    // 0 when none matches. Each press acts once: a button held down is not
    // seen again, so holding never repeats.
    void hitTest(HotspotTableId table, int first, int count, int& row, int& col, int& button,
                 int& code);

    // The record the hit test would pick at (row, col): the last of the range
    // that contains the cell, 0 when none does.
    int hitRecord(HotspotTableId table, int first, int count, int row, int col) const;

    // --- hotspot tables ---
    // Makes the table hold the first `count` records of `records`, then shows the pointer.
    void loadHotspots(HotspotTableId table, std::span<const Hotspot> records, int count);
    void loadHotspots(HotspotTableId table, std::span<const Hotspot> records) {
        loadHotspots(table, records, static_cast<int>(records.size()));
    }
    HotspotTable& table(HotspotTableId id);
    const HotspotTable& table(HotspotTableId id) const;
    // What the list table was last loaded with, as the screens sharing it say.
    ListHotspots listHotspots() const { return listHotspots_; }
    void setListHotspots(ListHotspots held) { listHotspots_ = held; }

  private:
    std::deque<std::string> keys_;
    bool terminate_ = false;
    bool present_ = false;
    int visibility_ = -1;
    int pointerRow_ = 1;
    int pointerCol_ = 1;
    int pointerFg_ = -2;
    int pointerBg_ = -2;
    bool left_ = false;
    bool right_ = false;
    // Presses no hit test has taken yet, oldest first: a quick click whose
    // release came before the next test still counts, and counts once.
    struct Press {
        int button = kLeftButton;
        int row = 1;
        int col = 1;
    };
    static constexpr std::size_t kPressLimit = 4;
    std::deque<Press> presses_;
    HotspotTable main_;
    HotspotTable list_;
    HotspotTable second_;
    ListHotspots listHotspots_ = ListHotspots::None;
};

}  // namespace linesmith::console
