// How condition checking reads the machine's facts: always the last value
// published for a parameter id (the parameter cache of the notification
// channel), at layer TEMP with fall-back to USER and DEFAULT. A parameter
// has a value when the cache holds one and that reading is not null.
//
// A value of another type than the reading asks for (a text where a bool or
// a list of doubles is read) counts as no value; the first such reading of
// an id writes one warning line (level 3) on the "CCV" trace source, later
// ones are silent. A bool reading also takes a long or a float, a long
// reading also a bool or a float. Any thread may read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CCV {

std::optional<bool> readPublishedBool(std::int32_t id);
std::optional<std::int32_t> readPublishedLong(std::int32_t id);
std::optional<std::vector<double>> readPublishedDoubles(std::int32_t id);
// A text; a value of another type is no value and, with `traceOtherType`,
// traced as above (readers that only look for certain texts pass false: for
// them another type is simply no match).
std::optional<std::string> readPublishedString(std::int32_t id, bool traceOtherType);
// A list of texts; another type is no value, untraced.
std::optional<std::vector<std::string>> readPublishedStrings(std::int32_t id);

namespace detail {
// Every id may be traced once more (for tests, which run many start-ups in
// one process).
void forgetWrongTypeTraces();
}  // namespace detail

}  // namespace CCV
