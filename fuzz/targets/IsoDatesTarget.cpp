// Dates as the game reads them: ISO 8601 moments (--clock, stored reports) and stored tick counts.
// What parses writes back to text that parses to the same moment.
#include "FuzzTarget.h"
#include "engine/time/DateTime.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzIsoDates(const std::uint8_t* data, std::size_t size) {
    using engine::DateTime;
    const std::string_view text = Text(data, size);
    if (const auto moment = DateTime::ParseIso8601(text)) {
        const auto again = DateTime::ParseIso8601(moment->ToIsoString());
        Require(again.has_value() && again->Ticks() == moment->Ticks(), "an ISO moment reads back the same");
    }
    if (const auto ticks = DateTime::ParseTicks(text)) {
        const auto again = DateTime::ParseTicks(ticks->ToTickString());
        Require(again.has_value() && again->Ticks() == ticks->Ticks(), "a stored date reads back the same");
    }
    (void)DateTime::ParseTickCount(text);
    return 0;
}

}  // namespace quarrow::fuzz
