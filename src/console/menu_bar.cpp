/*
 * Draws a row of key labels and an optional prompt line, and makes the clickable cells from the
 * same entries, so both follow one layout. The methods leave the bar unchanged and draw on the
 * console passed in. The codes put into the hotspots are also what flash looks a key up by.
 */
#include "console/menu_bar.h"

#include <algorithm>
#include <utility>

#include "console/console.h"

namespace linesmith::console {

MenuBar::MenuBar(int row, MenuBarColors colors, std::vector<MenuBarEntry> entries,
                 std::optional<MenuPrompt> prompt)
    : row_(row), colors_(colors), entries_(std::move(entries)), prompt_(std::move(prompt)) {}

void MenuBar::draw(Console& con) const {
    for (const MenuBarEntry& entry : entries_) {
        if (!entry.drawn) {
            continue;
        }
        con.locate(row_, entry.column);
        con.setColor(entry.blinking ? colors_.blinkingKey : colors_.key);
        con.writeText(entry.key);
        con.setColor(colors_.label);
        con.writeText(entry.label);
    }
    con.setColor(colors_.after);
}

void MenuBar::drawPrompt(Console& con, std::string_view defaultKey) const {
    if (!prompt_) {
        return;
    }
    con.locate(prompt_->row, prompt_->column);
    con.setColor(prompt_->textRole);
    con.writeText(prompt_->text);
    // Read before the key is written, this is the key's first cell: after text ending in column
    // 20, a three-character key fills 21-23 and the cursor lands on 22.
    const int keyColumn = con.cursorColumn();
    con.fastWrite(defaultKey, attr::kBlinkingKey);
    con.setColor(prompt_->after);
    con.locate(prompt_->row, keyColumn + 1);
}

std::vector<Hotspot> MenuBar::hotspots() const {
    std::vector<Hotspot> records;
    records.reserve(entries_.size());
    const auto row = static_cast<std::int16_t>(row_);
    // A three-character key at column 10 covers 10-12; an empty key ends one column before it
    // starts, so its record contains no cell.
    for (const MenuBarEntry& entry : entries_) {
        records.push_back(Hotspot{row, static_cast<std::int16_t>(entry.column), row,
                                  static_cast<std::int16_t>(entry.lastColumn()),
                                  static_cast<std::int16_t>(entry.code)});
    }
    return records;
}

// Takes the first entry with the code, drawn or not; an unknown code returns at once, without the
// wait.
void MenuBar::flash(Console& con, int code, int ticks, std::optional<Role> then) const {
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [code](const MenuBarEntry& e) { return e.code == code; });
    if (entry == entries_.end()) {
        return;
    }
    con.recolorRect(row_, entry->column, row_, entry->lastColumn(), attr::kMenuFlash);
    con.waitTicks(ticks);
    if (then) {
        con.recolorRect(row_, entry->column, row_, entry->lastColumn(), *then);
    }
}

}  // namespace linesmith::console
