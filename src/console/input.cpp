/*
 * Turns terminal events into waiting keys and presses, which are then taken one at a time through
 * pollKey and hitTest. feed queues a press only when a button goes down, so it depends on the
 * button states kept from the previous report. Loading a hotspot table drops the presses still
 * waiting, so a click made before the load cannot match the new records. After an end event
 * pollKey returns F10 on every call.
 */
#include "console/input.h"

#include <algorithm>

namespace linesmith::console {

bool isKey(std::string_view key, char c) {
    if (key.size() != 1) {
        return false;
    }
    const auto lower = [](char x) {
        return (x >= 'A' && x <= 'Z') ? static_cast<char>(x + 32) : x;
    };
    return lower(key[0]) == lower(c);
}

std::string Input::pollKey() {
    if (terminate_) {
        return std::string(kF10);  // every prompt unwinds through its quit path
    }
    if (keys_.empty()) {
        return {};
    }
    std::string k = std::move(keys_.front());
    keys_.pop_front();
    return k;
}

void Input::stuffKeys(std::string_view text) {
    if (text.empty()) {
        return;
    }
    keys_.clear();
    // The limit counts keys, not characters: fifteen function keys use thirty characters of the
    // text. A prefix that ends the text has no scan code after it and is kept as a one-character
    // key.
    for (std::size_t i = 0; i < text.size() && static_cast<int>(keys_.size()) < kStuffLimit;) {
        if (text[i] == kExtendedPrefix && i + 1 < text.size()) {
            keys_.emplace_back(text.substr(i, 2));
            i += 2;
        } else {
            keys_.emplace_back(text.substr(i, 1));
            i += 1;
        }
    }
}

void Input::feed(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::Key) {
        if (!event.key.empty()) {
            keys_.push_back(event.key);
        }
        return;
    }
    if (event.kind != InputEvent::Kind::Mouse) {
        terminate_ = true;  // the program was told to end
        return;
    }
    const MouseReport& m = event.mouse;
    pointerRow_ = std::clamp(m.row, 1, kRows);
    pointerCol_ = std::clamp(m.col, 1, kCols);
    // Only a button going down is a press; the right button pressed while the
    // left one is held adds nothing (both down count as the left).
    const bool leftPressed = m.left && !left_;
    const bool rightPressed = m.right && !right_ && !m.left;
    if ((leftPressed || rightPressed) && presses_.size() < kPressLimit) {
        presses_.push_back(
            Press{leftPressed ? kLeftButton : kRightButton, pointerRow_, pointerCol_});
    }
    // Stored even when a full queue dropped the press, so the next report is compared with the
    // latest state and a button still held is not queued late.
    left_ = m.left;
    right_ = m.right;
}

bool Input::mouseReset(bool available) {
    present_ = available;
    visibility_ = -1;
    left_ = right_ = false;
    presses_.clear();
    return available;
}

// Hides nest: two of them from 0 give -2, and it then takes two shows before the pointer is
// visible again.
void Input::mouseHide() {
    if (present_) {
        --visibility_;
    }
}

void Input::mouseShow() {
    if (present_ && visibility_ < 0) {
        ++visibility_;
    }
}

void Input::mouseMoveTo(int x, int y) {
    if (!present_) {
        return;
    }
    pointerCol_ = std::clamp(x / 8 + 1, 1, kCols);
    pointerRow_ = std::clamp(y / 8 + 1, 1, kRows);
}

void Input::mouseTextPointer(int fg, int bg) {
    if (!present_) {
        return;
    }
    pointerFg_ = fg;
    pointerBg_ = bg;
}

void Input::hitTest(HotspotTableId id, int first, int count, int& row, int& col, int& button,
                    int& code) {
    if (!present_) {
        return;
    }
    // With no press waiting, button and code keep the values passed in, so a caller that tests
    // them has to set them first.
    if (presses_.empty()) {
        row = pointerRow_;
        col = pointerCol_;
        return;
    }
    const Press press = presses_.front();
    presses_.pop_front();
    row = press.row;  // reported where it happened
    col = press.col;
    button = press.button;
    const int n = hitRecord(id, first, count, row, col);
    if (n == 0) {
        code = 0;
        return;
    }
    const Hotspot& h = table(id).record(n);
    // For a negative code, a range that starts at record 3 and a hit on record 5 give 5 - 3 + 1 =
    // 3.
    code = h.code < 0 ? n - first + 1 : h.code;
}

int Input::hitRecord(HotspotTableId id, int first, int count, int row, int col) const {
    const HotspotTable& t = table(id);
    const int lo = std::max(first, 1);
    const int hi = std::min(first + std::max(count, 0) - 1, t.size());
    // Backwards, so where records overlap the later one wins. A count of 0 or less leaves hi below
    // lo and nothing matches.
    for (int n = hi; n >= lo; --n) {
        if (t.record(n).contains(row, col)) {
            return n;
        }
    }
    return 0;
}

void Input::loadHotspots(HotspotTableId id, std::span<const Hotspot> records, int count) {
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(records.size())));
    table(id).assign(records.first(n));
    beginScreen();  // a screen loads its hotspots when it starts
    mouseShow();
}

HotspotTable& Input::table(HotspotTableId id) {
    switch (id) {
        case HotspotTableId::List:
            return list_;
        case HotspotTableId::Second:
            return second_;
        case HotspotTableId::Main:
            break;
    }
    return main_;
}

const HotspotTable& Input::table(HotspotTableId id) const {
    return const_cast<Input*>(this)->table(id);
}

}  // namespace linesmith::console
