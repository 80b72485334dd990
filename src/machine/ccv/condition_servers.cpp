/*
 * Publishes condition item states derived from machine parameters and drive messages, and asks for
 * parameter changes that would make an item true. CCVCommonConditionServer builds and owns the
 * servers, which then act on incoming messages. In the parameter and tool servers a notification
 * leads to a fresh read of the published values and then to publish. Requests go the other way,
 * from a violation or a confirmation to a parameter change, and the server publishes the new state
 * once that change is notified.
 */
#include "machine/ccv/condition_servers.h"

#include <algorithm>
#include <utility>

#include "machine/ccv/published_values.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace CCV {
namespace {

// One row per parameter server, in the order they are made.
struct SParamServerRow {
  std::int32_t item;
  std::int32_t parameterId;
  bool expected;
  std::uint32_t delayMs;
};

// Two rows on one parameter with opposite expectations are not strict opposites: while the
// parameter has no value, both items are not fulfilled.
constexpr std::array<SParamServerRow, 9> kParamServers{{
    {19, PARI::VYX_FEED_DOG_IS_UP, true, 0},                 // "FeedDogRaised"
    {18, PARI::VYX_FEED_DOG_IS_UP, false, 0},                // "FeedDogLowered"
    {23, PARI::VYX_PRESSER_FOOT_IS_UP, true, 0},             // "PresserFootRaised"
    {22, PARI::VYX_PRESSER_FOOT_IS_UP, false, 600},          // "PresserFootLowered"
    {3, PARI::KLV_PRESSER_FOOT_INSTALLED, true, 0},          // "KlvFootAttached"
    {54, PARI::VYX_UPPER_FEED_IS_ACTIVATED, true, 0},        // "UpperFeedActivated"
    {53, PARI::VYX_UPPER_FEED_IS_ACTIVATED, false, 0},       // "UpperFeedDeactivated"
    {63, PARI::VYX_THREADLESS_STITCHING, true, 0},           // "ThreadlessStitchingActivated"
    {64, PARI::VYX_THREADLESS_STITCHING, false, 0},          // "ThreadlessStitchingDeactivated"
}};

std::vector<std::string> cutPlates() { return {"CUT", "STEP_CUT"}; }

}  // namespace

// ---------------------------------------------------------------- owner

CCVCommonConditionServer::CCVCommonConditionServer() {
  for (const SParamServerRow& row : kParamServers) {
    servers_.push_back(std::make_unique<CParamServer>(row.parameterId, row.expected, row.item, row.delayMs));
  }
  servers_.push_back(std::make_unique<CNeedleZServer>(true));
  servers_.push_back(std::make_unique<CPunchToolsServer>());
  servers_.push_back(std::make_unique<CCutToolsServer>());
  servers_.push_back(std::make_unique<CCrystalToolsServer>());
  servers_.push_back(std::make_unique<CPaintToolsServer>());
  servers_.push_back(std::make_unique<CLoopingToolsServer>());
}

CCVCommonConditionServer::~CCVCommonConditionServer() {
  // In the order they were made (a vector's own destruction order is not
  // given).
  for (std::unique_ptr<CConditionServer>& server : servers_) server.reset();
}

// ---------------------------------------------------------------- parameter server

CParamServer::CParamServer(std::int32_t parameterId, bool expected, std::int32_t conditionItem,
                           std::uint32_t delayMs)
    : item_(conditionItem), delayMs_(delayMs), parameterId_(parameterId), expected_(expected) {
  // Subscribing before the first read leaves no gap: a change after the read still arrives as a
  // notification.
  CMsgPARParameterChangedReceiver::setParamFilter(parameterId_, true);
  publish(item_, isFulfilled(), false);
}

CParamServer::~CParamServer() { MSGI::CMsgTimerReceiver::stop(); }

bool CParamServer::isFulfilled() const {
  const std::optional<bool> value = readPublishedBool(parameterId_);
  return value.has_value() && *value == expected_;
}

void CParamServer::onParameterChanged() {
  if (isFulfilled()) {
    publish(item_, true, false);
  } else if (delayMs_ == 0) {
    publish(item_, false, false);
  } else if (!timerRunning_) {
    // Example with 600 ms: the foot goes up at 0 and starts the timer, goes down at 300 and item
    // 22 is published as fulfilled, then goes up again at 500 without a restart. At 600 the value
    // is still not the expected one, so not fulfilled is published, 100 ms after the last change.
    timerRunning_ = true;
    startOnce(delayMs_);
  }
}

void CParamServer::onTimeout(MSGI::CMsgTimer& /*message*/) {
  // Cleared whether or not this timeout publishes, so that the next not-fulfilled change can start
  // a new delay.
  timerRunning_ = false;
  if (!isFulfilled()) publish(item_, false, false);
}

void CParamServer::onConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message) {
  // Without a receiver for change requests nothing is sent. The item's state is not touched here;
  // it follows when the parameter's change is notified.
  if (message.getConditionItem() != item_ || PARI::getChangeReceiverCount(parameterId_) == 0) return;
  (void)sendBool(parameterId_, expected_);
}

// ---------------------------------------------------------------- needle height

CNeedleZServer::CNeedleZServer(bool top) : top_(top) { registerWindow(getWindowName(), 0); }

CNeedleZServer::~CNeedleZServer() = default;

void CNeedleZServer::onDriveState(UMSI::CMsgUMSDriveState& message) {
  // No drive state is remembered: each message with a nonzero state removes the window and each
  // one with 0 registers it again.
  if (message.getState() != 0) {
    unregisterWindow(getWindowName());
  } else {
    registerWindow(getWindowName(), 0);
  }
}

void CNeedleZServer::onPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  inWindow_ = message.isInWindow();
  if (top_) publish(kTopItem, inWindow_, false);
}

// ---------------------------------------------------------------- tool servers

CToolsServer::CToolsServer(SToolsServerTraits traits) : traits_(std::move(traits)) {
  for (const SToolsServerTraits::SWatched& watched : traits_.watched) {
    CMsgPARParameterChangedReceiver::setParamFilter(watched.parameterId, true);
  }
}

CToolsServer::~CToolsServer() = default;

bool CToolsServer::isFulfilled() const {
  // Each watched parameter has to match one of its own texts, and one without a value fails the
  // whole test. For item 57, foot CT with plate STEP_CUT passes; CT with PUNCH does not.
  return std::all_of(traits_.watched.begin(), traits_.watched.end(), [](const SToolsServerTraits::SWatched& watched) {
    const std::optional<std::string> text = readPublishedString(watched.parameterId, false);
    return text.has_value() && std::find(watched.texts.begin(), watched.texts.end(), *text) != watched.texts.end();
  });
}

void CToolsServer::onParameterChanged() {
  const bool fulfilled = isFulfilled();
  publish(traits_.conditionItem, fulfilled, !fulfilled);
}

void CToolsServer::onConditionItemUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message) {
  if (message.getConditionItem() != traits_.conditionItem) return;
  for (const auto& [id, text] : traits_.fixedRequests) request(id, text);
  // The plates of the tool that the machine has, in the list's order: the
  // owner ends on the last one.
  const std::optional<std::vector<std::string>> plates =
      traits_.plateChoices.empty() ? std::nullopt : readPublishedStrings(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES);
  // Example: for item 57, available plates STEP_CUT, PUNCH, CUT give requests for STEP_CUT and
  // then CUT. With no published list the loop does nothing and the foot is still requested.
  for (const std::string& plate : plates.value_or(std::vector<std::string>{})) {
    if (std::find(traits_.plateChoices.begin(), traits_.plateChoices.end(), plate) != traits_.plateChoices.end()) {
      request(PARI::VYX_STITCH_PLATE_NAME, plate);
    }
  }
  request(PARI::VYX_PRESSER_FOOT_NAME, traits_.foot);
}

void CToolsServer::request(std::int32_t id, const std::string& text) {
  (void)CMsgPARChangeParameterSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(text))));
}

// The foot matches under either name, but the request uses kPunchFoot. Needle and plate are fixed
// requests, so they go out without consulting the available plates.
CPunchToolsServer::CPunchToolsServer()
    : CToolsServer({56,
                    {{PARI::VYX_PRESSER_FOOT_NAME, {kPunch, kPunchFoot}},
                     {PARI::VYX_STITCH_PLATE_NAME, {kPunch}},
                     {PARI::VYX_NEEDLE_NAME, {kPunch}}},
                    {{PARI::VYX_NEEDLE_NAME, kPunch}, {PARI::VYX_STITCH_PLATE_NAME, kPunch}},
                    {},
                    kPunchFoot}) {}

CCutToolsServer::CCutToolsServer()
    : CToolsServer({57,
                    {{PARI::VYX_PRESSER_FOOT_NAME, {kCutFoot}}, {PARI::VYX_STITCH_PLATE_NAME, cutPlates()}},
                    {},
                    cutPlates(),
                    kCutFoot}) {}

// Takes the same plates as item 57; only the foot tells the two tools apart, so one fitted foot
// cannot fulfil both.
CCrystalToolsServer::CCrystalToolsServer()
    : CToolsServer({58,
                    {{PARI::VYX_PRESSER_FOOT_NAME, {kCrystalFoot}}, {PARI::VYX_STITCH_PLATE_NAME, cutPlates()}},
                    {},
                    cutPlates(),
                    kCrystalFoot}) {}

// Watches the foot alone, so the fitted plate does not matter and a confirmation sends a single
// request.
CPaintToolsServer::CPaintToolsServer()
    : CToolsServer({59, {{PARI::VYX_PRESSER_FOOT_NAME, {kPaintFoot}}}, {}, {}, kPaintFoot}) {}

// The plate is requested only when the available list contains it; otherwise a confirmation
// requests just the foot.
CLoopingToolsServer::CLoopingToolsServer()
    : CToolsServer({60,
                    {{PARI::VYX_PRESSER_FOOT_NAME, {kLoopingFoot}}, {PARI::VYX_STITCH_PLATE_NAME, {"QX41"}}},
                    {},
                    {"QX41"},
                    kLoopingFoot}) {}

}  // namespace CCV
