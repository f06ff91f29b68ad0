/*
 * Paints the layers of a window onto the console. The title has to come after the fill, which
 * would otherwise blank it. Both shadow helpers cover the same cells and differ only in filling or
 * recolouring them.
 */
#include "console/window.h"

#include "console/console.h"

namespace linesmith::console {

void drawShadow(Console& con, const Box& box) {
    // For the box 14, 15, 22, 48 this covers rows 15 to 22 in columns 49 and 50; the strip below
    // it is row 23, columns 17 to 50.
    con.fillRect(box.top + 1, box.right + 1, box.bottom, box.right + 2, attr::kShadow);
    con.fillRect(box.bottom + 1, box.left + 2, box.bottom + 1, box.right + 2, attr::kShadow);
}

void drawGreyShadow(Console& con, const Box& box) {
    con.recolorRect(box.top + 1, box.right + 1, box.bottom, box.right + 2, attr::kDarkened);
    con.recolorRect(box.bottom + 1, box.left + 2, box.bottom + 1, box.right + 2, attr::kDarkened);
}

void Window::draw(Console& con) const {
    if (fill_) {
        const Box in = box_.inside();
        con.fillRect(in.top, in.left, in.bottom, in.right, *fill_);
    }
    con.drawFrame(box_.top, box_.left, box_.bottom, box_.right, style_, frame_);
    if (shadow_ == Shadow::Black) {
        drawShadow(con, box_);
    } else if (shadow_ == Shadow::Grey) {
        drawGreyShadow(con, box_);
    }
    if (title_) {
        con.writeAt(box_.top + title_->row, title_->col, title_->text, title_->attr);
    }
}

}  // namespace linesmith::console
