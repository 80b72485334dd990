// The feature descriptions of the element model: which features there are,
// on which level of the tree each works, which properties switch it on,
// link it to the processor and carry its state, and which text every
// property is described by.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "stitchprogram/model/rez/element_default_factory.h"

namespace REZ {
namespace {

// The values index kLevelNames, so the order here and the order of the names must change together.
enum ELevel : std::uint8_t { eCombination, ePattern, eSegment, eAction };

// Printed in the head line of a feature and after each property name.
constexpr const char* kLevelNames[] = {"Combination", "Pattern", "Segment", "Action"};

// Up to three properties; the list ends at the first 0.
using TKeys = std::array<std::int32_t, 3>;

// One feature as constant data. It has to stay usable in constant expressions, because the
// compile-time check below searches the feature list.
struct SFeature {
  // Printed as the head of the feature's block and used as the search key of featureOf. It need
  // not be unique: "OFS-0410" stands for two features.
  const char* code;
  // Applies to the whole block: control links and state outputs are printed with this level as
  // well, so "OFG-0210" shows PARI::SEW_OFFSET_X on level Pattern.
  ELevel level;
  // Printed exactly as written, including underscores such as those in "_tacklo_".
  const char* title;
  // Whether the activating properties are all required or all optional.
  bool required;
  // The first slot has a second use: featureOf compares it with the described property when
  // several features share a code, so the order of the keys matters there.
  TKeys activation;
  // Left empty, it still produces its section, with "(none)" as the only entry. The same holds for
  // the state outputs.
  TKeys controlLinks;
  TKeys stateOutputs;
};

// The usual shapes of a feature, by what its properties do:
// a: required switch that is also its control link;
constexpr SFeature a(const char* code, ELevel level, const char* title, TKeys keys) {
  // For "OFI-0110" this puts PARI::SEW_MAX_SPEED under the activation as required and again under
  // the control links. The empty braces fill the state outputs with zeros, which print as
  // "(none)".
  return {code, level, title, true, keys, keys, {}};
}
// b: optional switch that reports as a state output;
constexpr SFeature b(const char* code, ELevel level, const char* title, TKeys keys) {
  // For "INF-0300" the design version is an optional activation and a state output, while the
  // control links print "(none)".
  return {code, level, title, false, keys, {}, keys};
}
// c: required switch that reports as a state output;
constexpr SFeature c(const char* code, ELevel level, const char* title, TKeys keys) {
  // Differs from b only in the required flag: "OFS-0200" lists the elongation style as required
  // and again as a state output.
  return {code, level, title, true, keys, {}, keys};
}
// d: optional switch that is also its control link.
constexpr SFeature d(const char* code, ELevel level, const char* title, TKeys keys) {
  // Differs from a only in the flag: "OFG-0800" lists the skip-stitch count as optional and as a
  // control link.
  return {code, level, title, false, keys, keys, {}};
}
// An a whose state goes out through another property.
constexpr SFeature aWithStateOutput(const char* code, ELevel level, const char* title,
                                    std::int32_t key, std::int32_t stateOutput) {
  // The count and its remainder are separate properties in "RPT-0100": the count fills activation
  // and control link, the remainder the state output. The slots after the single key become 0 and
  // end each list.
  return {code, level, title, true, {key}, {key}, {stateOutput}};
}
// A c that is steered through another property.
constexpr SFeature cWithControlLink(const char* code, ELevel level, const char* title,
                                    std::int32_t key, std::int32_t controlLink) {
  // "OFG-0220" is switched on by the pattern's own scale but linked through PARI::SEW_SCALE_X,
  // which "OFG-0320" uses for segments too. A property that appears only as such a link gets no
  // text of its own, since texts are made from the rows of kDescriptions.
  return {code, level, title, true, {key}, {controlLink}, {key}};
}

// The order of the rows does not shape the texts; the order of blocks within a text comes from
// kDescriptions. A new feature shows up nowhere until its code is added to the row of each
// property that should mention it, and nothing checks that this was done. Two features may share a
// code only if their first activating properties differ.
constexpr auto kFeatures = std::to_array<SFeature>({
    a("FAB-0230", eAction, "automatic fade and break for an action", {PARI::SEW_BREAK_AT_END}),
    a("FAB-0200", eCombination, "automatic fade and break for the combination",
      {PARI::SEW_BREAK_AT_END}),
    a("FAB-0210", ePattern, "automatic fade and break for a pattern", {PARI::SEW_BREAK_AT_END}),
    a("FAB-0220", eSegment, "automatic fade and break for a segment", {PARI::SEW_BREAK_AT_END}),
    aWithStateOutput("RPT-0100", eCombination, "counted repetition of the combination",
                     PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::SEW_COMBINATION_REPEAT_REMAINDER),
    aWithStateOutput("RPT-0110", ePattern, "counted repetition of a pattern",
                     PARI::SEW_PATTERN_REPEAT_COUNT, PARI::SEW_PATTERN_REPEAT_REMAINDER),
    aWithStateOutput("RPT-0120", eSegment, "counted repetition of a segment",
                     PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::SEW_SEGMENT_REPEAT_REMAINDER),
    a("RPT-0200", eSegment, "endless repetition of a segment until user triggers",
      {PARI::SEW_SEGMENT_CHANGE}),
    a("OFG-0100", eCombination, "mirror horizontal of the combination",
      {PARI::SEW_COMBINATION_MIRROR_HORIZONTAL}),
    a("OFG-0110", ePattern, "mirror horizontal of a pattern",
      {PARI::SEW_PATTERN_MIRROR_HORIZONTAL}),
    a("OFG-0120", eSegment, "mirror horizontal of a segment",
      {PARI::SEW_SEGMENT_MIRROR_HORIZONTAL}),
    cWithControlLink("OFG-0210", ePattern, "x-offset for a pattern", PARI::SEW_PATTERN_OFFSET_X,
                     PARI::SEW_OFFSET_X),
    cWithControlLink("OFG-0220", ePattern, "x-scale for a pattern", PARI::SEW_PATTERN_SCALE_X,
                     PARI::SEW_SCALE_X),
    cWithControlLink("OFG-0230", ePattern, "y-scale for a pattern", PARI::SEW_PATTERN_SCALE_Y,
                     PARI::SEW_SCALE_Y),
    cWithControlLink("OFG-0310", eSegment, "x-offset for a segment", PARI::SEW_SEGMENT_OFFSET_X,
                     PARI::SEW_OFFSET_X),
    cWithControlLink("OFG-0320", eSegment, "x-scale for a segment", PARI::SEW_SEGMENT_SCALE_X,
                     PARI::SEW_SCALE_X),
    cWithControlLink("OFG-0330", eSegment, "y-scale for a segment", PARI::SEW_SEGMENT_SCALE_Y,
                     PARI::SEW_SCALE_Y),
    b("OFG-0700", ePattern, "restrict scaling in X-direction for a pattern",
      {PARI::SEW_SCALE_X_RESTRICTION}),
    b("OFG-0710", eSegment, "restrict scaling in X-direction for a segment",
      {PARI::SEW_SCALE_X_RESTRICTION}),
    b("OFG-0750", ePattern, "restrict scaling in Y-direction for a pattern",
      {PARI::SEW_SCALE_Y_RESTRICTION}),
    b("OFG-0760", eSegment, "restrict scaling in Y-direction for a segment",
      {PARI::SEW_SCALE_Y_RESTRICTION}),
    d("OFG-0800", eSegment, "insert skip-stitches for a segment - _tacklo_",
      {PARI::SEW_SKIP_STITCHES_COUNT}),
    a("OFS-0100", eCombination, "elongate the combination", {PARI::SEW_ELONGATION_FACTOR}),
    a("OFS-0110", ePattern, "elongate a pattern", {PARI::SEW_ELONGATION_FACTOR}),
    a("OFS-0120", eSegment, "elongate a segment", {PARI::SEW_ELONGATION_FACTOR}),
    c("OFS-0200", eCombination, "set the elongation-style of the combination",
      {PARI::SEW_ELONGATION_STYLE}),
    c("OFS-0210", ePattern, "set the elongation-style of a pattern", {PARI::SEW_ELONGATION_STYLE}),
    c("OFS-0220", eSegment, "set the elongation-style of a segment", {PARI::SEW_ELONGATION_STYLE}),
    a("OFS-0300", eCombination, "mirror vertical of the combination",
      {PARI::SEW_COMBINATION_MIRROR_VERTICAL}),
    a("OFS-0310", ePattern, "mirror vertical of a pattern", {PARI::SEW_PATTERN_MIRROR_VERTICAL}),
    a("OFS-0320", eSegment, "mirror vertical of a segment", {PARI::SEW_SEGMENT_MIRROR_VERTICAL}),
    a("OFS-0410", ePattern, "insert securing stitches at the end of a pattern",
      {PARI::SEW_INSERT_SECURING_STITCHES}),
    a("OFS-0410", ePattern, "insert KLV securing stitches immediately on active Stitch",
      {PARI::KLV_INSERT_SECURING_STITCHES}),
    c("OFS-0500", ePattern, "concatenation stitches between patterns",
      {PARI::SEW_FINALIZE_PATTERN}),
    a("OFI-0110", eCombination, "limitation of speed for the combination", {PARI::SEW_MAX_SPEED}),
    a("OFI-0120", ePattern, "limitation of speed for a pattern", {PARI::SEW_MAX_SPEED}),
    a("OFI-0130", eSegment, "limitation of speed for a segment", {PARI::SEW_MAX_SPEED}),
    a("OFI-0140", eAction, "limitation of speed for an action", {PARI::SEW_MAX_SPEED}),
    a("OFI-0210", eCombination, "balance in x-direction for the combination",
      {PARI::SEW_BALANCE_X}),
    a("OFI-0220", ePattern, "balance in x-direction for a pattern", {PARI::SEW_BALANCE_X}),
    a("OFI-0230", eSegment, "balance in x-direction for a segment", {PARI::SEW_BALANCE_X}),
    a("OFI-0240", eAction, "balance in x-direction for an action", {PARI::SEW_BALANCE_X}),
    a("OFI-0310", eCombination, "balance in y-direction for the combination",
      {PARI::SEW_BALANCE_Y}),
    a("OFI-0320", ePattern, "balance in y-direction for a pattern", {PARI::SEW_BALANCE_Y}),
    a("OFI-0330", eSegment, "balance in y-direction for a segment", {PARI::SEW_BALANCE_Y}),
    a("OFI-0340", eAction, "balance in y-direction for an action", {PARI::SEW_BALANCE_Y}),
    a("OFI-0510", eCombination, "set thread-tension for the combination",
      {PARI::SEW_THREAD_TENSION}),
    a("OFI-0520", ePattern, "set thread-tension for a pattern", {PARI::SEW_THREAD_TENSION}),
    a("OFI-0530", eSegment, "set thread-tension for a segment", {PARI::SEW_THREAD_TENSION}),
    a("OFI-0540", eAction, "set thread-tension for an action", {PARI::SEW_THREAD_TENSION}),
    a("MSR-0100", eCombination, "prepare a combination for buttonhole mode",
      {PARI::SEW_LENGTH_CONTROL_MODE}),
    a("MSR-0200", ePattern, "prepare a pattern for length measurement with LMS",
      {PARI::SEW_LMS_IS_ACTIVE}),
    a("MSR-0210", ePattern, "prepare a pattern for length measurement with stitch-counting",
      {PARI::SEW_STITCH_COUNTER_IS_ACTIVE}),
    a("MSR-0220", ePattern, "prepare a pattern for manual mode", {PARI::SEW_MANUAL_IS_ACTIVE}),
    a("MSR-0300", eSegment, "prepare a segment for length measurement with LMS",
      {PARI::SEW_LMS_CURRENT_LENGTH}),
    a("MSR-0310", eSegment, "prepare a segment for user-defined length measurement with LMS",
      {PARI::SEW_LMS_CURRENT_LENGTH, PARI::SEW_SEGMENT_CHANGE}),
    a("MSR-0350", eSegment, "prepare a segment for length measurement with stitch-counting",
      {PARI::SEW_STITCH_COUNTER_AMOUNT}),
    a("MSR-0360", eSegment,
      "prepare a segment for user-defined length measurement with stitch-counting",
      {PARI::SEW_STITCH_COUNTER_AMOUNT, PARI::SEW_SEGMENT_CHANGE}),
    a("MSR-0400", ePattern, "enable user-defined length-control for a pattern in LMS mode",
      {PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH}),
    a("MSR-0500", eAction, "enable fill-y for an action in LMS mode",
      {PARI::SEW_ACTION_ALLOW_ADJUST_Y}),
    a("MSR-0510", eSegment, "enable dynamic scale y for a segment in LMS mode",
      {PARI::SEW_DYNAMIC_FEED_RANGE}),
    b("INF-0200", eCombination, "assign presser foot information",
      {PARI::VYX_PRESSER_FOOT_RECOMMENDATION, PARI::VYX_PRESSER_FOOT_ALTERNATIVES,
       PARI::VYX_PRESSER_FOOT_ACCESSORIES}),
    b("INF-0210", eCombination, "assign needle information",
      {PARI::VYX_NEEDLE_RECOMMENDATION, PARI::VYX_NEEDLE_ALTERNATIVES,
       PARI::VYX_NEEDLE_ACCESSORIES}),
    b("INF-0220", eCombination, "assign stitch plate information",
      {PARI::VYX_STITCH_PLATE_RECOMMENDATION, PARI::VYX_STITCH_PLATE_ALTERNATIVES,
       PARI::VYX_STITCH_PLATE_ACCESSORIES}),
    b("INF-0300", eCombination, "assign design version to a combination",
      {PARI::SEW_DESIGN_VERSION}),
    b("INF-0310", ePattern, "assign design version to a pattern", {PARI::SEW_DESIGN_VERSION}),
    b("INF-0350", eCombination, "assign author information to a combination",
      {PARI::SEW_DESIGN_AUTHOR}),
    b("INF-0360", ePattern, "assign author information to a pattern", {PARI::SEW_DESIGN_AUTHOR}),
    b("INF-0400", ePattern, "enable use of a pattern inside a combination",
      {PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE}),
    b("INF-0410", ePattern, "assign _alphabet type_ information to a pattern",
      {PARI::SEW_PATTERN_IS_ALPHABET_TYPE}),
    b("INF-0420", ePattern,
      "tell, whether a pattern is of type _alphabet_ and already has a shifted baseline",
      {PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE}),
    b("INF-0430", ePattern, "assign the _ascii-value_ to a pattern",
      {PARI::SEW_PATTERN_ASCII_VALUE}),
    b("INF-0440", ePattern, "assign _pattern family_ information to a pattern",
      {PARI::SEW_PATTERN_FAMILY}),
    b("INF-0450", ePattern, "assign _pattern family index_ information to a pattern",
      {PARI::SEW_PATTERN_FAMILY_INDEX}),
    b("INF-0460", ePattern, "to show / hide the penetration points in the SAA",
      {PARI::SEW_PATTERN_SHOW_PENETRATION_POINT}),
    d("??todo??", ePattern, "to define the pattern length for the SAA in manual mode",
      {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH}),
});

// The thread-tension strategy keeps a layout of its own: every block is
// switched on at combination level, none names a control link, and the
// segment and action blocks end after their activation. Kept as written.
constexpr const char* kThreadTensionStrategyText =
    "==================================================\r\n"
    "OFI-0510: set thread-tension strategy for the combination (on level Combination)\r\n"
    "\r\n"
    "  Activation:\r\n"
    "\r\n"
    "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination\r\n"
    "\r\n"
    "  State outputs:\r\n"
    "\r\n"
    "    (none)\r\n"
    "\r\n"
    "==================================================\r\n"
    "OFI-0520: set thread-tension strategy for a pattern (on level Pattern)\r\n"
    "\r\n"
    "  Activation:\r\n"
    "\r\n"
    "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination\r\n"
    "\r\n"
    "  State outputs:\r\n"
    "\r\n"
    "    (none)\r\n"
    "\r\n"
    "==================================================\r\n"
    "OFI-0530: set thread-tension strategy for a segment (on level Segment)\r\n"
    "\r\n"
    "  Activation:\r\n"
    "\r\n"
    "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination\r\n"
    "    (none)\r\n"
    "\r\n"
    "==================================================\r\n"
    "OFI-0540: set thread-tension for an action (on level Action)\r\n"
    "\r\n"
    "  Activation:\r\n"
    "\r\n"
    "    SEW_THREAD_TENSION_STRATEGY (optional) on level Combination\r\n"
    "    (none)\r\n"
    "\r\n";

// The text of one property: its features' codes in text order, or a text
// kept as written.
struct SDescription {
  // The property that receives the text. It also settles which feature is meant when a code is
  // shared.
  std::int32_t id;
  // Unused slots are null. Four are needed where a property works on all four levels, as
  // PARI::SEW_MAX_SPEED does. Unlike the property lists, a null slot is skipped and does not end
  // the list.
  std::array<const char*, 4> codes;
  // When set, it is used as the whole description and the codes are ignored.
  const char* text = nullptr;
};

// The codes of a row give the order of the blocks in the text, so the description of
// PARI::SEW_BREAK_AT_END opens with the action feature "FAB-0230" and then goes from combination
// to segment. Both securing-stitch properties name "OFS-0410", yet each gets the block of its own
// feature. The row with the kept text names no codes, although that text shows codes which also
// occur in kFeatures.
constexpr auto kDescriptions = std::to_array<SDescription>({
    {PARI::SEW_BREAK_AT_END, {"FAB-0230", "FAB-0200", "FAB-0210", "FAB-0220"}},
    {PARI::SEW_COMBINATION_REPEAT_COUNT, {"RPT-0100"}},
    {PARI::SEW_PATTERN_REPEAT_COUNT, {"RPT-0110"}},
    {PARI::SEW_SEGMENT_REPEAT_COUNT, {"RPT-0120"}},
    {PARI::SEW_SEGMENT_CHANGE, {"RPT-0200", "MSR-0310", "MSR-0360"}},
    {PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, {"OFG-0100"}},
    {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, {"OFG-0110"}},
    {PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, {"OFG-0120"}},
    {PARI::SEW_PATTERN_OFFSET_X, {"OFG-0210"}},
    {PARI::SEW_PATTERN_SCALE_X, {"OFG-0220"}},
    {PARI::SEW_PATTERN_SCALE_Y, {"OFG-0230"}},
    {PARI::SEW_SEGMENT_OFFSET_X, {"OFG-0310"}},
    {PARI::SEW_SEGMENT_SCALE_X, {"OFG-0320"}},
    {PARI::SEW_SEGMENT_SCALE_Y, {"OFG-0330"}},
    {PARI::SEW_SCALE_X_RESTRICTION, {"OFG-0700", "OFG-0710"}},
    {PARI::SEW_SCALE_Y_RESTRICTION, {"OFG-0750", "OFG-0760"}},
    {PARI::SEW_SKIP_STITCHES_COUNT, {"OFG-0800"}},
    {PARI::SEW_ELONGATION_FACTOR, {"OFS-0100", "OFS-0110", "OFS-0120"}},
    {PARI::SEW_ELONGATION_STYLE, {"OFS-0200", "OFS-0210", "OFS-0220"}},
    {PARI::SEW_COMBINATION_MIRROR_VERTICAL, {"OFS-0300"}},
    {PARI::SEW_PATTERN_MIRROR_VERTICAL, {"OFS-0310"}},
    {PARI::SEW_SEGMENT_MIRROR_VERTICAL, {"OFS-0320"}},
    {PARI::SEW_INSERT_SECURING_STITCHES, {"OFS-0410"}},
    {PARI::KLV_INSERT_SECURING_STITCHES, {"OFS-0410"}},
    {PARI::SEW_FINALIZE_PATTERN, {"OFS-0500"}},
    {PARI::SEW_MAX_SPEED, {"OFI-0110", "OFI-0120", "OFI-0130", "OFI-0140"}},
    {PARI::SEW_BALANCE_X, {"OFI-0210", "OFI-0220", "OFI-0230", "OFI-0240"}},
    {PARI::SEW_BALANCE_Y, {"OFI-0310", "OFI-0320", "OFI-0330", "OFI-0340"}},
    {PARI::SEW_THREAD_TENSION, {"OFI-0510", "OFI-0520", "OFI-0530", "OFI-0540"}},
    {PARI::SEW_THREAD_TENSION_STRATEGY, {}, kThreadTensionStrategyText},
    {PARI::SEW_LENGTH_CONTROL_MODE, {"MSR-0100"}},
    {PARI::SEW_LMS_IS_ACTIVE, {"MSR-0200"}},
    {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, {"MSR-0210"}},
    {PARI::SEW_MANUAL_IS_ACTIVE, {"MSR-0220"}},
    {PARI::SEW_LMS_CURRENT_LENGTH, {"MSR-0300", "MSR-0310"}},
    {PARI::SEW_STITCH_COUNTER_AMOUNT, {"MSR-0350", "MSR-0360"}},
    {PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, {"MSR-0400"}},
    {PARI::SEW_ACTION_ALLOW_ADJUST_Y, {"MSR-0500"}},
    {PARI::SEW_DYNAMIC_FEED_RANGE, {"MSR-0510"}},
    {PARI::VYX_PRESSER_FOOT_RECOMMENDATION, {"INF-0200"}},
    {PARI::VYX_PRESSER_FOOT_ALTERNATIVES, {"INF-0200"}},
    {PARI::VYX_PRESSER_FOOT_ACCESSORIES, {"INF-0200"}},
    {PARI::VYX_NEEDLE_RECOMMENDATION, {"INF-0210"}},
    {PARI::VYX_NEEDLE_ALTERNATIVES, {"INF-0210"}},
    {PARI::VYX_NEEDLE_ACCESSORIES, {"INF-0210"}},
    {PARI::VYX_STITCH_PLATE_RECOMMENDATION, {"INF-0220"}},
    {PARI::VYX_STITCH_PLATE_ALTERNATIVES, {"INF-0220"}},
    {PARI::VYX_STITCH_PLATE_ACCESSORIES, {"INF-0220"}},
    {PARI::SEW_DESIGN_VERSION, {"INF-0300", "INF-0310"}},
    {PARI::SEW_DESIGN_AUTHOR, {"INF-0350", "INF-0360"}},
    {PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, {"INF-0400"}},
    {PARI::SEW_PATTERN_IS_ALPHABET_TYPE, {"INF-0410"}},
    {PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, {"INF-0420"}},
    {PARI::SEW_PATTERN_ASCII_VALUE, {"INF-0430"}},
    {PARI::SEW_PATTERN_FAMILY, {"INF-0440"}},
    {PARI::SEW_PATTERN_FAMILY_INDEX, {"INF-0450"}},
    {PARI::SEW_PATTERN_SHOW_PENETRATION_POINT, {"INF-0460"}},
    {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH, {"??todo??"}},
});

// One past the last index, so it cannot be mistaken for a feature. It must not be used to index
// kFeatures.
constexpr std::size_t kNoFeature = kFeatures.size();

// The feature of the code; where two features share a code, the one that
// the property itself switches on.
constexpr std::size_t featureOf(std::string_view code, std::int32_t id) {
  std::size_t found = kNoFeature;
  std::size_t matches = 0;
  for (std::size_t index = 0; index < kFeatures.size(); ++index) {
    // The code is a string_view, so the characters are compared and not the addresses of the
    // literals.
    if (kFeatures[index].code != code) continue;
    ++matches;
    // The first match is taken provisionally and replaced by one whose first property is the given
    // id. For "OFS-0410" and PARI::KLV_INSERT_SECURING_STITCHES the first row sets the index and
    // the second replaces it; for PARI::SEW_INSERT_SECURING_STITCHES the first row stays.
    if (found == kNoFeature || kFeatures[index].activation[0] == id) found = index;
  }
  // A code that occurs once is accepted whatever the id, which lets PARI::SEW_SEGMENT_CHANGE name
  // "MSR-0310" although it is only that feature's second key. A shared code needs the id to match.
  // The count is tested first, so that an unknown code, with no match and the index past the end,
  // does not read beyond kFeatures.
  return matches > 1 && kFeatures[found].activation[0] != id ? kNoFeature : found;
}

// Tries each code of each row together with the row's property. The row with the kept text passes
// because its codes are all null.
constexpr bool everyCodeNamesOneFeature() {
  for (const SDescription& description : kDescriptions) {
    for (const char* code : description.codes) {
      if (code != nullptr && featureOf(code, description.id) == kNoFeature) return false;
    }
  }
  return true;
}
// A mistyped code, or a shared one that fits neither feature, stops the build here. This is what
// allows initPropertyDescriptions to index kFeatures without a check. It does not notice a
// property that has two rows, nor a code whose feature does not use the property.
static_assert(everyCodeNamesOneFeature());

// The same line end as in the kept thread-tension text, so built and kept descriptions agree in
// it.
constexpr const char* kLineEnd = "\r\n";

// Writes the heading, a blank line, the entries and another blank line. The qualifier has to bring
// its own leading blank, or be empty, since it follows the property name directly.
void appendSection(std::string& text, const char* heading, const TKeys& keys, const char* qualifier,
                   ELevel level) {
  text.append(heading).append(kLineEnd).append(kLineEnd);
  // The first slot alone tells whether the list is empty, in keeping with the loop below, which
  // stops at the first 0.
  if (keys[0] == 0) text.append("    (none)").append(kLineEnd);
  for (const std::int32_t key : keys) {
    // Ends the list and does not just skip the slot, so a key behind a 0 would not be printed. A
    // full list, such as the three presser foot properties of "INF-0200", ends with the array.
    if (key == 0) break;
    text.append("    ").append(PARI::CParamInfo::getName(key)).append(qualifier);
    text.append(" on level ").append(kLevelNames[level]).append(kLineEnd);
  }
  text.append(kLineEnd);
}

// Appends to the text and does not replace it, so that several features can follow one another in
// one description.
void appendFeature(std::string& text, const SFeature& feature) {
  // The ruler opens each block; the blank line that closes the last section sets it off from the
  // next block.
  text.append(50, '=').append(kLineEnd);
  // For "OFI-0110" the head line reads "OFI-0110: limitation of speed for the combination (on
  // level Combination)".
  text.append(feature.code).append(": ").append(feature.title);
  text.append(" (on level ").append(kLevelNames[feature.level]).append(")").append(kLineEnd);
  text.append(kLineEnd);
  // Only the activation carries a qualifier. One flag serves the whole list, so a feature cannot
  // mix required and optional properties.
  appendSection(text, "  Activation:", feature.activation,
                feature.required ? " (required)" : " (optional)", feature.level);
  appendSection(text, "  Control links:", feature.controlLinks, "", feature.level);
  appendSection(text, "  State outputs:", feature.stateOutputs, "", feature.level);
}

}  // namespace

// Makes one setPropertyDescription call for each row of kDescriptions, either with the kept text
// or with one block per code.
void CElementDefaultFactory::initPropertyDescriptions() {
  for (const SDescription& description : kDescriptions) {
    // Tested first, because a row with a kept text has no codes and would otherwise yield an empty
    // description.
    if (description.text != nullptr) {
      setPropertyDescription(description.id, description.text);
      continue;
    }
    std::string text;
    for (const char* code : description.codes) {
      // The index needs no test here: the static_assert above has already shown that each code in
      // the table leads to a feature.
      if (code != nullptr) appendFeature(text, kFeatures[featureOf(code, description.id)]);
    }
    // This pointer is valid only until the string ends with the current round, whereas the kept
    // text above is a literal that lasts as long as the program.
    setPropertyDescription(description.id, text.c_str());
  }
}

}  // namespace REZ
