// Any bytes as LEDGER.CSV: the reader either refuses them with a line and a reason or gives
// games that, written again, read back the same, and at most the last change kept aside.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "league/ledger.h"

using namespace linesmith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    league::Ledger ledger;
    try {
        ledger = league::parseLedger(text);
    } catch (const league::LedgerError&) {
        return 0;
    }
    if (ledger.appendOffset > size ||
        (ledger.pendingChange != 0 && ledger.pendingChange != ledger.lastChange) ||
        (ledger.pendingChange == 0) != ledger.pending.empty()) {
        __builtin_trap();
    }
    std::string again = std::string(league::kLedgerHeader) + "\n";
    for (const auto& game : ledger.games) {
        again += league::formatLedgerRow(game);
    }
    const league::Ledger reread = league::parseLedger(again);
    if (reread.games != ledger.games) {
        __builtin_trap();
    }
    return 0;
}
