/*
 * Answers questions about files, drives, the printer and the clock by passing them to the system
 * and printer objects, with a few checks of its own, and changes letter case in place.
 */
#include "console/services.h"

#include <cstdio>

namespace linesmith::console {

// Tests the letter range itself, so the result does not depend on the locale.
void toLower(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
}

void toUpper(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
        }
    }
}

bool Services::fileExists(std::string_view name) {
    if (name.empty() || name.size() > kMaxFileName) {
        return false;
    }
    return system_.fileExists(name);
}

int Services::currentDrive() {
    return static_cast<unsigned char>(system_.currentDrive());
}

bool Services::driveWritable(std::string_view drive) {
    return system_.driveWritable(drive);
}

bool Services::printerReady(int printerNumber) {
    // For another number the printer is not even asked.
    return printerNumber == 1 && printer_.ready();
}

std::string Services::dateText() {
    const DateTime t = now();
    char text[16];
    // For non-negative fields the remainders hold each one to its width, so 10 characters and the
    // terminator fit in text.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return text;
}

std::string Services::timeText() {
    const DateTime t = now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100,
                  t.second % 100);
    return text;
}

}  // namespace linesmith::console
