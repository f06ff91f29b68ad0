// The small operating-system services the screens and the start-up use.
#pragma once

#include <string>
#include <string_view>

#include "console/backend.h"

namespace linesmith::console {

// Letters "A"-"Z" become "a"-"z" (and back); other characters stay.
void toLower(std::string& text);
void toUpper(std::string& text);

// The longest file name fileExists looks for.
inline constexpr std::size_t kMaxFileName = 64;

class Services {
  public:
    Services(SystemServices& system, Printer& printer) : system_(system), printer_(printer) {}

    // A regular file of that name exists; an empty or over-long name gives false.
    bool fileExists(std::string_view name);
    // The current drive's letter code (65 for A:, 67 for C:).
    int currentDrive();
    // Whether the scratch file can be created (and is then removed) on the drive.
    bool driveWritable(std::string_view drive);
    // Whether printer 1 can take a job now; other printer numbers are never ready.
    bool printerReady(int printerNumber = 1);
    // Sends bytes to printer 1; false when they could not be handed over.
    bool print(std::string_view bytes) { return printer_.print(bytes); }

    // The system date and time (with the fixed date when one is set).
    DateTime now() { return system_.now(); }
    // The date as "MM-DD-YYYY" and the time as "HH:MM:SS".
    std::string dateText();
    std::string timeText();

    SystemServices& system() { return system_; }
    Printer& printer() { return printer_; }

  private:
    SystemServices& system_;
    Printer& printer_;
};

}  // namespace linesmith::console
