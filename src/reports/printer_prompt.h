// The printer readiness step that runs before every printout: nothing is shown when the
// printer can take the job; otherwise a red window says so, keeps testing the printer for
// eight seconds and then offers Enter (try again) or Esc (give up).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/glyphs.h"

namespace linesmith::console {
class Console;
}

namespace linesmith::reports {

enum class PrintAnswer {
    Print,      // "Y": the printer is ready, go ahead
    Cancelled,  // "N": the user gave up with Esc
};

// The window's texts.
inline constexpr std::string_view kNotReadyText = "  Printer Not Ready...  ";
inline constexpr std::string_view kCancelledText = "   Print Cancelled...   ";
inline constexpr std::string_view kChoiceCancelledText = "     Print Cancelled...    ";
// "(Esc = Abort  " + the Enter glyph + " = Print)".
inline const std::string kChoiceText =
    "(Esc = Abort  " + std::string(console::glyph::kEnterKey) + " = Print)";
// The short low buzz played as the window opens.
inline constexpr std::string_view kBuzzMusic = "MFT250L64o0A";

// How long the window waits for the printer before it offers the choice: more than eight
// seconds of 18.2 ticks, that is 146 ticks.
inline constexpr int kReadyWaitTicks = 146;

// Runs the step with base value `base` (0 or 1): the window occupies rows base + 21 to
// base + 24, columns 43-76, and the area under it is saved into the pop-up region of the
// save buffer and restored before the prompt returns. On return the colours are 7 on base.
// Nothing after F10: no printout, the caller takes the quit path.
std::optional<PrintAnswer> printerPrompt(console::Console& con, int base = 0);

}  // namespace linesmith::reports
