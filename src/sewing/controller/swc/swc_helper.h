// The functions that the sewing controller, the stitch manager, the
// combination starter and stitch execution share: the one process-wide
// reference to the sewing processor facade and what is read through it
// (element indexes, control-link parameters, ranges), the publication of the
// machine ranges as control-link ranges, conversions of parameter values
// (relative to absolute, quantised to a step, aggregated over the
// patterns), and small arithmetic and text-list jobs.
//
// Indexes: pattern, segment and action, -1 meaning none or the current
// element. A parameter "has a value" when it is given and its TEMP value,
// lower layers filling in, is not null.
//
// Threads: the reference is set once, on the sewing controller's thread,
// before any of these is used; every caller only reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"

namespace SWC {

class CStitchManager;
class CSwcSewingWorker;

// ---- the processor reference and element indexes ----
void setUniversalSewingProcessor(USPI::IUniversalSewingProcessor* processor);
// May be none.
USPI::IUniversalSewingProcessor* getUniversalSewingProcessor();

// The processor's current position, each -1 when it reports none.
std::int32_t getCurrentPatternIndex();
std::int32_t getCurrentSegmentIndex();
std::int32_t getCurrentActionIndex();
void getCurrentElementIndexes(std::int32_t* pattern, std::int32_t* segment, std::int32_t* action);
void getCurrentPatternAndSegment(std::int32_t* pattern, std::int32_t* segment);
// The processor's text of the current position.
void getCurrentPositionText(std::string& text);
// The processor's child counts of the loaded combination (patterns first);
// false without a processor.
bool getElementCounts(std::int32_t* patterns, std::int32_t* segments, std::int32_t* actions);
PARI::TParameterPtr& getParameterAtPosition(PARI::TParameterPtr& out, std::int32_t pattern,
                                            std::int32_t segment, std::int32_t action,
                                            std::int32_t id);
bool currentPatternHasSewingModeParameter();
// A processor whose combination is ready and that stands on an action.
bool isActionSelected();
bool isSecondActionOfFirstSegment();
// The processor's rewind, traced.
void rewindProcessor(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag);
// The processor's process (not from the start), traced; then, when asked and
// a stitch manager is given, its post-processing request. Answers what
// `process` answered.
std::int32_t processWithPostProcessing(bool postProcess, CStitchManager* stitchManager);

// ---- parameter readings ----
bool hasValue(const PARI::TParameterConstPtr& parameter);
// The current element's control link or state output of the id, as the
// installed processor answers it; none without a processor.
PARI::TParameterConstPtr readLink(std::int32_t id);
PARI::TParameterConstPtr readOutput(std::int32_t id);
// The value in effect (TEMP, filled in from the lower layers) as a bool,
// false without a value, or as a long, the fallback without a value.
bool boolOf(const PARI::TParameterConstPtr& parameter);
std::int32_t longOf(const PARI::TParameterConstPtr& parameter, std::int32_t fallback);
// The text of a parameter that has a text value; empty otherwise.
std::string getParameterText(const PARI::TParameterConstPtr& parameter);
// The last published SEW_IGNORE_SCALING_RESTRICTION; false when none.
bool isScalingRestrictionIgnored();
// The last published presser foot has a name without "FAMILY".
bool isNonFamilyPresserFoot();
// The length-measurement foot (the last published SEW_PRESSER_FOOT_LMS_NAME,
// "3A" when none) is the recommended foot or one of the alternatives.
bool isLmsPresserFootSuitable();
// The limits of the current element's control link of the id, when it has a
// value.
bool getParameterRange(double* min, double* max, std::int32_t id);
bool getMachineRangeX(double* min, double* max);
// The dedicated pressure when the sewer set one, else the pressure, else
// 0.5; the parameter it came from goes to `parameterOut`.
float getPresserFootPressure(PARI::TParameterConstPtr& parameterOut);

// ---- conversions and arithmetic ----
// `out` becomes a copy of the absolute parameter whose TEMP value is the sum
// of both values within the copy's limits (with `onlyOwnTemp`, of the
// absolute parameter's own TEMP value, 0 without one). Parameters of two ids
// are an impossible state.
PARI::TParameterPtr& relative2Abslolut(PARI::TParameterPtr& out,
                                       const PARI::TParameterConstPtr& absoluteParameter,
                                       const PARI::TParameterConstPtr& relativeParameter,
                                       bool onlyOwnTemp);
// The parameter becomes a copy with the smallest minimum, the largest value
// and the largest maximum of the patterns' control links of its id.
void aggregateOverElements(PARI::TParameterPtr& parameter);
// `quantizeParameterToStep` with the step 1 / stepsPerUnit (above 0).
void quantizeParameter(const PARI::TParameterPtr& parameter, std::int32_t stepsPerUnit);
// Limits (as overrides), TEMP, USER and DEFAULT rounded to multiples of the
// step (above 0), halves away from zero.
void quantizeParameterToStep(const PARI::TParameterPtr& parameter, const double* step);
// Halves away from zero; beyond the 32-bit range the nearest end, NaN 0.
std::int32_t roundHalfAwayFromZero(double x);
double getPi();
double getHypotenuse(double a, double b);
// Maps the value linearly from [min1, max1] to [min2, max2], in single
// precision; answers `value`.
float* mapRange(float min1, float max1, float min2, float max2, float* value);
// The same with limits taken from values (a pair that is not long or float
// reads as 0 and 1); none when a limit is missing.
float* mapRangeByVariants(const PARI::CVariant* min1, const PARI::CVariant* max1,
                          const PARI::CVariant* min2, const PARI::CVariant* max2, float* value);

// ---- comma-separated token lists (cut at ",", not trimmed) ----
bool containsText(const std::string& part, const std::string& text);
// Appends the text from the position up to the separator (or the end) to
// the token; answers the separator's position (npos at the end).
std::size_t nextToken(std::size_t position, char separator, const std::string& text,
                      std::string& token);
void selectTokensContaining(const std::string& part, const std::string& list, std::string& out);
// False, and the list's last token as `out`, when every token contains it.
bool selectTokensNotContaining(const std::string& part, const std::string& list, std::string& out);
void selectTokensContainedIn(const std::string& list, const std::string& text, std::string& out);
// The tokens of the parameter's text that occur in the text; nothing for no
// parameter.
void selectParameterTokens(std::string& out, const PARI::TParameterConstPtr& parameter,
                           const std::string& text);
void selectParameterTokens(std::string& out, const PARI::CParameter* parameter,
                           const std::string& text);
// The override when asked for, else the fallback when `out` is empty.
void applyTokenFallback(std::string& out, const PARI::TParameterConstPtr& parameter,
                        const std::string& fallback, const std::string& override,
                        bool useOverride);
void selectParameterTokensWithFallback(std::string& out, const PARI::TParameterConstPtr& parameter,
                                       const std::string& text, const std::string& fallback,
                                       const std::string& override, bool useOverride);

// ---- machine ranges as control-link ranges (need the processor) ----
void setMachineRangeFFX(float min, float max);
void setMachineRangeX(float min, float max);
void setMachineRangeY(float min, float max);
void setMaxStepX(float min, float max);
void setMaxStepY(float min, float max);
void setMinStepX(float min, float max);
void setMinStepY(float min, float max);
// The step (mm per step) of the range over the step counts as the value of
// SEW_X_AXIS_RESOLUTION or SEW_Y_AXIS_RESOLUTION; equal counts are read as
// -1 and 1, with a warning.
void setAxisResolution(float min, float max, std::int32_t minSteps, std::int32_t maxSteps,
                       std::int32_t id);
// The sewing worker's needle-position, fabric-feed-X and fabric-feed-Y
// limits published as the machine ranges, step limits and resolutions;
// nothing without a processor or a worker.
void publishMachineRanges(CSwcSewingWorker* worker);

}  // namespace SWC
