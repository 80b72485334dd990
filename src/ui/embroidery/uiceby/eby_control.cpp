/*
 * Runs the embroidery control: events, posted jobs and module messages arrive on one thread and
 * become inputs of a state machine. An input goes through nextState with freshly gathered facts;
 * an accepted change of state is carried out by enter, which builds the stitch data, feeds it to
 * the module and grants or withdraws permission to run. Other threads reach the control through
 * post, which queues work while start has published the instance and stop has not withdrawn it.
 * Loading, placing, saving and deleting designs share the path helpers withFolder and withFile and
 * report changes through tellDesignsChanged. A recalculation is represented by running_ and
 * finished_, which must be stopped and replaced in a fixed order so that each waiting caller hears
 * one result.
 */
#include "ui/embroidery/uiceby/eby_control.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "designs/hgd/get_hoop.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/ebyi/eby_stitches.h"
#include "designs/uepi/simple_stitch_iterator.h"
#include "core/msbi/msg_bus_mgr.h"
#include "designs/uepi/uep_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/event_flag.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/utilities.h"
#include "storage/fsai/file_access.h"
#include "storage/sddi/node_name.h"
#include "system/thm/thread_mgr.h"
#include "ui/embroidery/uiceby/design_snapshot.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_stitch_data.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {
namespace {

// handleEvent casts an event with this id to evUICEbyRequest without a further check, so no other
// event that reaches the control may use the number.
inline constexpr oxf::OMEventId evUICEbyRequest_id = 31201;

// A job for the control's thread.
class evUICEbyRequest final : public oxf::OMEvent {
 public:
  explicit evUICEbyRequest(CUICEbyControl::TJob job) : OMEvent(evUICEbyRequest_id), job_(std::move(job)) {}
  void run(CUICEbyControl& control) { job_(control); }

 private:
  CUICEbyControl::TJob job_;
};

// The picture as it is written: kept in memory, handed to the device whole.
class CBytesWriter final : public FSAI::IWriter {
 public:
  // Writing only appends and seek refuses, so the position is simply the number of bytes collected
  // so far.
  std::int32_t tell() override { return static_cast<std::int32_t>(bytes_.size()); }
  bool isOk() const override { return true; }
  bool seek(std::int32_t, std::int32_t) override { return false; }
  std::int32_t write(const void* data, std::int32_t count) override {
    if (count > 0) bytes_.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
    return count;
  }
  const std::string& bytes() const noexcept { return bytes_; }

 private:
  std::string bytes_;
};

// A file's content as it stands, written raw through a device's writer.
class CFileBytes final : public SERI::ISerializable {
 public:
  explicit CFileBytes(const std::string& bytes) : bytes_(bytes) {}
  // Files are only written from here.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override { return streamer; }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override {
    streamer.writeBytes(bytes_.data(), static_cast<std::int32_t>(bytes_.size()));
    streamer.flush();
    return streamer;
  }

 private:
  // Only a reference is kept: the string has to outlive this object. writeFile meets this by
  // creating the object on its stack for the length of one write.
  const std::string& bytes_;
};

// The names of a path: device first, file last; empty parts (a doubled or
// a trailing separator) drop out.
std::vector<std::string> namesOf(const std::string& path) {
  std::vector<std::string> names;
  std::string name;
  for (const char c : path) {
    // Both kinds of slash separate names, even mixed in one path: "/usb/a\b.exp" gives usb, a and
    // b.exp, the leading slash adding nothing.
    if (c == '/' || c == '\\') {
      if (!name.empty()) names.push_back(std::move(name));
      // A string that was moved from has an unspecified content, so it is emptied before the next
      // name is collected in it.
      name.clear();
    } else {
      name += c;
    }
  }
  if (!name.empty()) names.push_back(std::move(name));
  return names;
}

// The child of that exact name, else the first of that name in any case
// (only where a file is looked for).
PCC::CCatalogNode* childNamed(const SDDI::TCatalogFolderPtr& folder, const std::string& name,
                              bool anyCase, MMU::CRcPtrConst<PCC::CCatalogNode>& held) {
  // The caller's held owns the node while the function returns a plain pointer to it. The pointer
  // must not be used after held has gone or been assigned anew, which is why callers declare the
  // two side by side.
  held = MMU::CRcPtrConst<PCC::CCatalogNode>(folder->findChild(name));
  if (held.isNull() && anyCase) {
    std::vector<MMU::CRcPtrConst<PCC::CCatalogNode>> children;
    folder->listChildren(-1, true, children);
    std::string wanted = name;
    SERI::toLowerCase(wanted);
    for (const auto& child : children) {
      std::string found = child->getName();
      SERI::toLowerCase(found);
      if (found == wanted) {
        held = child;
        break;
      }
    }
  }
  return const_cast<PCC::CCatalogNode*>(held.get());
}

// The name of the colour file beside a design file: its extension replaced
// by ".inf" (added when it has none), in capitals beside a name in capitals.
std::string colourFileName(const std::string& designFile) {
  // The extension starts at the last dot, so "a.b.exp" becomes "a.b.inf". Capitals are chosen only
  // for a stem that has at least one capital and no small letter: "ROSE.EXP" gives "ROSE.INF",
  // "Rose.exp" gives "Rose.inf", and "123.EXP" gives "123.inf" because lower-casing does not
  // change its stem.
  const std::size_t dot = designFile.rfind('.');
  const std::string stem = dot == std::string::npos ? designFile : designFile.substr(0, dot);
  std::string lower = stem;
  SERI::toLowerCase(lower);
  return stem + (lower != stem && std::none_of(stem.begin(), stem.end(), [](char c) { return c >= 'a' && c <= 'z'; })
                     ? ".INF"
                     : ".inf");
}

// The hoop type's outline as points, in its order; empty without geometry.
UEPI::TStitchIteratorAccess outlineOf(std::int32_t hoopId) {
  // The iterator exists before the first early return, so a caller without a hoop type or geometry
  // still gets a usable iterator that merely has no points.
  auto* const points = new UEPI::CSimpleStitchIterator();
  const UEPI::TStitchIteratorAccess outline(points);
  if (hoopId <= 0) return outline;
  const HGD::THoopPtr hoop = HGD::getHoop(hoopId);
  if (hoop.isNull()) {
    traceLine(TCSI::eTraceWarning,
              "CUICEbyControl::exportDesigns: hoop type " + std::to_string(hoopId) + " has no geometry; no outline.");
    return outline;
  }
  // Only the start of each line is added, since its end is expected to be the start of the next.
  // Four lines around a rectangle thus give four points, and the first one is not repeated at the
  // end.
  for (const HGD::CLine* line : hoop->getOutline().getLines()) {
    points->addPoint(line->getStartPoint().getX(), line->getStartPoint().getY(), UEPI::eStitchKindStitch);
  }
  return outline;
}

// The largest coordinate a stitch entry holds exactly, as the design files
// bound it.
constexpr double kPositionLimit = 8388607.0;

// The module's defined position the threading position moves the hoop to:
// its centre, which the threading page shows.
constexpr std::int32_t kThreadingPosition = 2;

// Tests the request before any matrix is built from it. Negative scales pass, so mirroring is
// allowed; a scale of 0 is refused because it would collapse the design onto a line or point that
// no later scale could widen again.
bool isPlacing(const STransformRequest& request) {
  for (const double value : {request.scaleX, request.scaleY, request.angle, request.moveX, request.moveY}) {
    if (!std::isfinite(value)) return false;
  }
  return request.scaleX != 0.0 && request.scaleY != 0.0;
}

// Whether the map keeps the extent, and so every entry in it, inside the
// coordinates an entry holds.
bool staysInRange(const UEPI::CDesignTransformation& placing, const UEPI::CDesignRect& extent) {
  // The map is affine, so the extremes of a mapped rectangle lie at its mapped corners. Testing
  // the four corners therefore covers everything inside the extent without walking the stitches.
  for (const double x : {double(extent.getLeft()), double(extent.getRight())}) {
    for (const double y : {double(extent.getBottom()), double(extent.getTop())}) {
      const double mapped[2] = {placing.getM11() * x + placing.getM12() * y + placing.getDx(),
                                placing.getM21() * x + placing.getM22() * y + placing.getDy()};
      for (const double v : mapped) {
        // The comparison is written negated so that a NaN, for which every ordering test is false,
        // counts as out of range too.
        if (!(std::fabs(v) <= kPositionLimit)) return false;
      }
    }
  }
  return true;
}

}  // namespace

// The module link's messages, taken on the control's thread and handed to
// the control; the messages toward the design feed.
class CUICEbyControl::CModuleLink final
    : public EBYI::CMsgEBYStitchingStarted::CMsgEBYStitchingStartedReceiver,
      public EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusReceiver,
      public EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedReceiver,
      public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusReceiver {
 public:
  // The receiver thread is a virtual base brought in by the receiver classes, so this most derived
  // class has to initialise it; the thread given here is the one on which the messages are to be
  // taken.
  CModuleLink(CUICEbyControl& control, oxf::OMThread* thread)
      : MSGI::IMsgReceiverThread(thread), control_(control) {}

  void onMessage(EBYI::CMsgEBYStitchingStarted& /*message*/) override { control_.onStitchingStarted(); }
  void onMessage(EBYI::CMsgEBYStitchingStatus& message) override {
    control_.onStitchingStatus(message.getStitchIndex(), message.getLayerIndex(), message.getLayerTime(),
                               message.getTotalTime());
  }
  void onMessage(EBYI::CMsgEBYStitchingStopped& message) override {
    control_.onStitchingStopped(message.getStopReason());
  }
  void onMessage(EBYI::CMsgEBYHoopStatus& message) override {
    control_.onHoopStatus(message.getHoopType(), message.getMovingStatus(), message.getPosInHoopX(),
                          message.getPosInHoopY(), message.getXSensorIsOk(), message.getYSensorIsOk());
  }

  EBYI::CMsgEBYStitchData::CMsgEBYStitchDataSender stitchData;
  EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex::CMsgEBYMoveHoopToPositionAndSetStitchIndexSender start;
  EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedSender running;
  EBYI::CMsgEBYMoveHoopToPosition::CMsgEBYMoveHoopToPositionSender move;
  EBYI::CMsgEBYMoveToDefinedPosition::CMsgEBYMoveToDefinedPositionSender definedPosition;

 private:
  CUICEbyControl& control_;
};

// Guards instance_ only, not the control's state. That state belongs to the control's thread and
// is reached from other threads by queued events.
std::mutex CUICEbyControl::instanceLock_;
CUICEbyControl* CUICEbyControl::instance_ = nullptr;

CUICEbyControl::CUICEbyControl(oxf::OMThread* thread) : CMsgBusClient(thread) {}

// Covers a control that was never stopped as well as one that was: the instance is cleared only if
// it is still this one, and the bus is left only if still subscribed. It does not wait for the
// queue, which is the task of stop.
CUICEbyControl::~CUICEbyControl() {
  releaseStitches();
  {
    std::lock_guard lock(instanceLock_);
    if (instance_ == this) instance_ = nullptr;
  }
  if (isSubscribed()) unsubscribe();
}

bool CUICEbyControl::start() {
  UEPI::IUepMGR* const manager = UEPI::IUepMGR::getInstance();
  MSBI::IMsgBusMGR* const bus = MSBI::IMsgBusMGR::instance();
  if (manager == nullptr || bus == nullptr || bus->getBus() == nullptr) {
    traceLine(TCSI::eTraceError, "CUICEbyControl::start: there is no design manager or no message bus.");
    return false;
  }
  // The behaviour has to be started before the lines below hand its thread to the design manager,
  // the thread manager and the module link.
  if (!startBehavior()) return false;
  // Nothing is in the hoop yet, so no design is touched off the thread.
  manager->setRecalculationThread(getReactiveThread());
  enableMsgType(MSBI::eMsgEbyLoadStitchData, true);
  subscribe(kBusPriority);
  // The module link's receivers run on the control's thread, which the
  // thread manager names for them.
  if (THM::CThreadMgr::exists()) THM::CThreadMgr::instance().registerThread(getReactiveThread(), kThreadName);
  link_ = std::make_unique<CModuleLink>(*this, getReactiveThread());
  // The hoop that is attached already, by the screens' table.
  (void)hoopTypes_.load();
  const MSGI::TMessageRef<EBYI::CMsgEBYHoopStatus> hoop = EBYI::CMsgEBYHoopStatus::getLastMessage();
  // Takes over the same fields as onHoopStatus but gives no eHoopChanged input, because the first
  // state is entered only by the job queued below. Without a last message the status keeps its
  // initial hoop values.
  if (!hoop.isNull()) {
    status_.hoopType = hoop->getHoopType();
    status_.hoopIndex = hoopTypes_.hoopOf(status_.hoopType);
    status_.freeArm = hoopTypes_.freeArmOf(status_.hoopType);
    status_.movingStatus = hoop->getMovingStatus();
    status_.xSensorOk = hoop->getXSensorIsOk();
    status_.ySensorOk = hoop->getYSensorIsOk();
  }
  // The first state is entered by a job so that enter runs on the control's thread and not on the
  // caller's. An event that could not be queued still belongs to the sender, hence the delete.
  auto* const first = new evUICEbyRequest([](CUICEbyControl& control) { control.enter(EEbyState::eSelect); });
  if (!send(first)) delete first;
  // The instance is published last. post finds no control until then, so the entry into eSelect is
  // queued ahead of any job that other threads send through it.
  std::lock_guard lock(instanceLock_);
  instance_ = this;
  return true;
}

// Must be called from a thread other than the control's: it blocks until the last job has run, and
// on the control's own thread that job could never be reached. The instance is withdrawn first, so
// post can add nothing behind the last job.
void CUICEbyControl::stop() {
  {
    std::lock_guard lock(instanceLock_);
    if (instance_ == this) instance_ = nullptr;
  }
  if (isSubscribed()) unsubscribe();
  // Without a started behaviour no thread would run the job below, and the wait at the end would
  // never return.
  if (!isBehaviorStarted()) return;
  oxf::OMOSEventFlag done;
  // The flag is captured by reference and lives on this stack frame, which holds because the
  // function waits for the signal. Inside, the order matters: permission to run is withdrawn while
  // the link still exists, the status listeners go before clearDesigns would notify them, and the
  // manager loses its recalculation thread only after clearDesigns has stopped a running
  // recalculation.
  auto* const last = new evUICEbyRequest([&done](CUICEbyControl& control) {
    if (control.mayRun() && control.link_ != nullptr) (void)control.link_->running.send(false);
    control.link_.reset();
    control.statusListeners_.clear();
    control.clearDesigns();
    if (UEPI::IUepMGR* const manager = UEPI::IUepMGR::getInstance()) manager->setRecalculationThread(nullptr);
    done.signal();
  });
  if (!send(last)) {
    delete last;
    traceLine(TCSI::eTraceError, "CUICEbyControl::stop: the control's queue is full; its designs stay.");
    return;
  }
  done.wait();
}

bool CUICEbyControl::post(TJob job) { return post(new evUICEbyRequest(std::move(job))); }

// Takes over the event in every case: the queue gets it, or it is deleted here. The caller must
// not touch it afterwards, whatever the result.
bool CUICEbyControl::post(oxf::OMEvent* event) {
  // The lock is held across the send as well as the test, so stop or the destructor cannot
  // withdraw the instance between the two.
  std::lock_guard lock(instanceLock_);
  if (instance_ != nullptr && instance_->send(event)) return true;
  if (instance_ != nullptr) {
    traceLine(TCSI::eTraceError, "CUICEbyControl::post: the control's queue is full; the event is dropped.");
  }
  delete event;
  return false;
}

oxf::TakeEventStatus CUICEbyControl::handleEvent(oxf::OMEvent& ev) {
  if (ev.getId() == evUICEbyRequest_id) {
    static_cast<evUICEbyRequest&>(ev).run(*this);
    return oxf::eEventConsumed;
  }
  switch (ev.getId()) {
    case evUICEbyStitchOutId: (void)input(EEbyInput::eStitchOut); return oxf::eEventConsumed;
    case evUICEbyOKId: (void)input(EEbyInput::eOK); return oxf::eEventConsumed;
    case evUICEbyEscapeId: (void)input(EEbyInput::eEscape); return oxf::eEventConsumed;
    case evUICEbyEditDesignId: (void)input(EEbyInput::eEditDesign); return oxf::eEventConsumed;
    case evUICEbySelectDesignByNumberId: (void)input(EEbyInput::eSelectDesignByNumber); return oxf::eEventConsumed;
    case evUICEbyAdjustThreadTensionId: (void)input(EEbyInput::eAdjustThreadTension); return oxf::eEventConsumed;
    case evUICEbyCheckDesignOutlineId:
    case evUICEbyCheckDesignTopLeftId:
    case evUICEbyCheckDesignTopRightId:
    case evUICEbyCheckDesignBottomLeftId:
    case evUICEbyCheckDesignBottomRightId:
    case evUICEbyCheckDesignCenterId:
      // The hoop moves only if the state machine accepts the request; the event's id then tells
      // which corner, centre or outline is meant.
      if (input(EEbyInput::eCheckDesignPosition)) moveToCheckedPosition(ev.getId());
      return oxf::eEventConsumed;
    case evUICEbyMoveHoopToThreadingPositionId:
      if (input(EEbyInput::eMoveHoopToThreadingPosition) && link_ != nullptr) {
        (void)link_->definedPosition.send(kThreadingPosition);
      }
      return oxf::eEventConsumed;
    case evUICEbyNewDesignId: (void)input(EEbyInput::eNewDesign); return oxf::eEventConsumed;
    case evUICEbyAddDesignId: (void)input(EEbyInput::eAddDesign); return oxf::eEventConsumed;
    case evUICEbySaveDesignId: (void)saveDesigns(); return oxf::eEventConsumed;
    case evUICEbyDeleteDesignId: (void)input(EEbyInput::eDeleteDesign); return oxf::eEventConsumed;
    case evUICEbyChangeStitchSettingsId: (void)input(EEbyInput::eChangeStitchSettings); return oxf::eEventConsumed;
    case evUICEbyChangeThreadBrandId: (void)input(EEbyInput::eChangeThreadBrand); return oxf::eEventConsumed;
    case evUICEbyEndlessEbyFillHoopId: (void)input(EEbyInput::eEndlessEbyFillHoop); return oxf::eEventConsumed;
    case evUICEbySkipStitchesId:
      (void)skipStitches(static_cast<evUICEbySkipStitches&>(ev).getAmount());
      return oxf::eEventConsumed;
    // Undoing is a skip by the opposite of what was skipped so far: at stitch 130 with skipped at
    // 30 it goes back to 100, and skipped returns to 0.
    case evUICEbyUndoSkipStitchesId:
      (void)skipStitches(-status_.skipped);
      return oxf::eEventConsumed;
    default: break;
  }
  if (ev.getId() > evUICEbyStitchOutId && ev.getId() <= evUICEbySkipStitchesId) {
    // An id of the component's range that names none of its events.
    traceLine(TCSI::eTraceWarning, "CUICEbyControl: event " + std::to_string(ev.getId()) + " is not taken in " +
                                       nameOf(status_.state) + "; it is dropped.");
    return oxf::eEventConsumed;
  }
  return CMsgBusClient::handleEvent(ev);
}

// The one way to the combined design in most of this code. A null result has already been traced
// under the caller's name, so callers only have to give up.
UEPI::ICombinedDesign* CUICEbyControl::designs(const char* who) {
  UEPI::IUepMGR* const manager = UEPI::IUepMGR::getInstance();
  UEPI::ICombinedDesign* const combined = manager != nullptr ? manager->getCombinedDesign() : nullptr;
  if (combined == nullptr) traceLine(TCSI::eTraceError, std::string(who) + ": there is no design manager.");
  return combined;
}

// ---- the bus

void CUICEbyControl::onMsgEbyLoadStitchData(MSBI::CMsgEbyLoadStitchData& msg) {
  constexpr const char* kWho = "CUICEbyControl::onMsgEbyLoadStitchData";
  UEPI::ICombinedDesign* const combined = designs(kWho);
  if (combined == nullptr) return;
  // The entry may be missing; its name serves the trace lines only, and loading is tried with or
  // without it.
  const std::string name = msg.getEntry().isNull() ? std::string() : msg.getEntry()->getName();
  const UEPI::IDesign* const design = combined->loadAndAddDesign(msg.getReader(), msg.getEntry(), 0);
  if (design == nullptr) {
    traceLine(TCSI::eTraceError, std::string(kWho) + ": the design <" + name + "> to stitch out was not loaded.");
    return;
  }
  traceLine(TCSI::eTraceInfo, std::string(kWho) + ": the design <" + name + "> to stitch out is design " +
                                  std::to_string(design->getDesignId()) + ".");
  tellDesignsChanged();
}

// The listener is not called on being added, unlike a status listener; it first hears of the next
// change.
void CUICEbyControl::addDesignsListener(TDesignsChanged listener) { listeners_.push_back(std::move(listener)); }

void CUICEbyControl::tellDesignsChanged() {
  // A listener ends its own registration by returning false. It must not add a listener from
  // within the call, since that would change the vector while it is being walked. The input that
  // follows makes the state machine judge the changed designs and tells the status listeners.
  std::erase_if(listeners_, [](const TDesignsChanged& listener) { return !listener(); });
  (void)input(EEbyInput::eDesignsChanged);
}

// ---- the stitch-out

bool CUICEbyControl::input(EEbyInput what) {
  // There are three outcomes. No next state refuses the input and returns false; the same state
  // accepts it without running the entry actions; another state goes through enter. Status
  // listeners are told in all three, so a caller that changes the status before its input need not
  // tell them itself.
  const std::optional<EEbyState> next = nextState(status_.state, what, facts());
  if (!next) {
    // The module's changes and the designs' come whatever the state; only
    // a request is refused.
    if (what != EEbyInput::eHoopChanged && what != EEbyInput::eRecalculationEnded &&
        what != EEbyInput::eDesignsChanged) {
      traceLine(TCSI::eTraceWarning, std::string("CUICEbyControl: ") + nameOf(what) + " is not taken in " +
                                         nameOf(status_.state) + "; it is dropped.");
    }
    tellStatus();
    return false;
  }
  if (*next != status_.state) {
    enter(*next);
  } else {
    tellStatus();
  }
  return true;
}

void CUICEbyControl::enter(EEbyState next) {
  // The old state and the old permission to run are read before status_ changes, because the steps
  // below compare them with the new ones. Reaching eStitchStopped from a state not listed here,
  // such as eRunning, keeps the stitch data and the position, so the stitch-out can go on where it
  // stopped.
  const EEbyState from = status_.state;
  const bool wasRunning = status_.page >= 0 && mayRun();
  // A stitch-out begins with the designs as they are now.
  if (next == EEbyState::eStitchStopped && (from == EEbyState::eEditDesign ||
                                            from == EEbyState::eStitchOutNoHoopAttached ||
                                            from == EEbyState::eStitchOutCheckDesignFitsIntoHoop ||
                                            from == EEbyState::eStitchOutRecalculateStitches)) {
    makeStitchData();
  }
  if (next == EEbyState::eDesignFinished || next == EEbyState::eSelect) {
    status_.stitchIndex = 0;
    status_.skipped = 0;
    setLayerOf(0);
  }
  status_.state = next;
  status_.page = pageOf(next);
  traceLine(TCSI::eTraceInfo, std::string("CUICEbyControl: ") + nameOf(next) + " (page " +
                                  std::to_string(status_.page) + ").");
  // The module is fed only when it could not run before; a change to eReadyToStart while
  // permission already stands sends nothing again. The next line handles the opposite case and
  // withdraws a permission that the new state no longer gives.
  if (next == EEbyState::eReadyToStart && !wasRunning) feedStitchOut();
  if (wasRunning && !mayRun() && link_ != nullptr) (void)link_->running.send(false);
  tellStatus();
}

// Permission needs both the shown screen and a state that allows it. setScreenShown changes the
// first and enter the second, and each of them sends the module a message when the combined result
// changes.
bool CUICEbyControl::mayRun() const noexcept { return screenShown_ && allowsRunning(status_.state); }

void CUICEbyControl::setScreenShown(bool shown) {
  if (shown == screenShown_) return;
  // The permission is compared before and after the flag changes, so the module hears only real
  // changes. Hiding the screen in a state that allows running sends false, while hiding it in any
  // other state sends nothing. A page below 0 counts as not running.
  const bool before = status_.page >= 0 && mayRun();
  screenShown_ = shown;
  const bool now = status_.page >= 0 && mayRun();
  if (before != now && link_ != nullptr) (void)link_->running.send(now);
}

// Gathered anew for each input, so callers must update status_, stitches_ and running_ before they
// call input.
SEbyFacts CUICEbyControl::facts() {
  SEbyFacts facts;
  facts.designs = countDesigns();
  facts.hoopAttached = status_.hoopIndex != kNoHoop;
  facts.hoopSensorsOk = status_.xSensorOk && status_.ySensorOk;
  facts.recalculating = running_ != nullptr;
  // The cheaper conditions come first, so the extent and the hoop geometry are looked at only when
  // there is a design and an attached hoop.
  facts.designsFitIntoHoop = facts.designs > 0 && facts.hoopAttached && designsFitIntoHoop();
  facts.startStitchInHoop = facts.hoopAttached && startStitchInHoop();
  return facts;
}

namespace {

// The records from first up to last (not included) that sew a stitch.
std::int32_t sewnRecords(const EBYI::CEbyStitches& stitches, std::uint32_t first, std::uint32_t last) {
  std::int32_t sewn = 0;
  for (std::uint32_t i = first; i < std::min(last, stitches.getStitchCount()); ++i) {
    const std::uint8_t type = stitches.getStitch(i).type;
    if (type == eRecordStitch || type == eRecordLayerEnd) ++sewn;
  }
  return sewn;
}

// The hoop takes 16-bit coordinates, so the range is tested before rounding and narrowing; a value
// such as 40000 would otherwise turn into another position. The negated test refuses NaN as well.
bool inHoop(const HGD::THoopPtr& hoop, double x, double y) {
  constexpr double kLimit = 32767.0;
  if (!(std::fabs(x) <= kLimit && std::fabs(y) <= kLimit)) return false;
  return hoop->contains(static_cast<std::int16_t>(std::lround(x)), static_cast<std::int16_t>(std::lround(y)));
}

}  // namespace

// Tests the corners of the designs' common extent, not their stitches, so all four corners have to
// lie inside the hoop. Without designs to ask or geometry for the hoop type the answer is no.
bool CUICEbyControl::designsFitIntoHoop() {
  UEPI::ICombinedDesign* const combined = designs("CUICEbyControl::designsFitIntoHoop");
  const HGD::THoopPtr hoop = HGD::getHoop(status_.hoopType);
  if (combined == nullptr || hoop.isNull()) return false;
  const UEPI::CDesignRect extent = combined->getExtent(false);
  for (const double x : {double(extent.getLeft()), double(extent.getRight())}) {
    for (const double y : {double(extent.getBottom()), double(extent.getTop())}) {
      if (!inHoop(hoop, x, y)) return false;
    }
  }
  return true;
}

// Asks for the needle's position just before the current stitch, the same one feedStitchOut sends
// to the module. The answer therefore changes with skipping and has to be asked again after each
// move of stitchIndex.
bool CUICEbyControl::startStitchInHoop() {
  const HGD::THoopPtr hoop = HGD::getHoop(status_.hoopType);
  if (stitches_ == nullptr || hoop.isNull()) return false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  positionBefore(*stitches_, status_.stitchIndex, startX_, startY_, x, y);
  return inHoop(hoop, x, y);
}

// Gives back the reference that makeStitchData took. Setting the pointer to null lets it be called
// repeatedly, and code that finds null treats it as having no stitch-out.
void CUICEbyControl::releaseStitches() noexcept {
  if (stitches_ != nullptr) stitches_->release();
  stitches_ = nullptr;
}

// The old data and its figures are reset before anything can fail, so an early return leaves a
// count of 0 and times of -1 instead of values from the previous stitch-out. Clearing
// stitchesSent_ makes the next feedStitchOut send the new data.
void CUICEbyControl::makeStitchData() {
  releaseStitches();
  stitchesSent_ = false;
  status_.stitchIndex = 0;
  status_.skipped = 0;
  status_.stitchCount = 0;
  status_.layerMinutes = -1;
  status_.totalMinutes = -1;
  UEPI::ICombinedDesign* const combined = designs("CUICEbyControl::makeStitchData");
  if (combined == nullptr) return;
  // The namespace is spelled out because the member function of the same name would otherwise hide
  // the free one.
  stitches_ = UICEby::makeStitchData(*combined);
  if (stitches_ == nullptr) return;
  stitches_->addRef();
  status_.stitchCount = stitches_->getStitchCount();
  const UEPI::TStitchIteratorAccess walk = combined->getStitchIterator();
  walk.get()->reset();
  float x = 0.0F;
  float y = 0.0F;
  // The first entry's position becomes the starting point from which positionBefore works; designs
  // without entries start at 0, 0.
  if (UEPI::IStitchCoord* const first = walk.get()->current()) first->getPosition(x, y);
  startX_ = static_cast<std::int32_t>(std::lround(x));
  startY_ = static_cast<std::int32_t>(std::lround(y));
  setLayerOf(0);
  // Until the module tells its own times, the design's stitches tell them.
  status_.totalMinutes = stitchingMinutes(sewnRecords(*stitches_, 0, stitches_->getStitchCount()));
  // Uses the layer bounds that setLayerOf(0) has just set, so it has to follow that call. The end
  // is exclusive: a first record of 100 and a count of 50 cover the records 100 to 149.
  status_.layerMinutes =
      stitchingMinutes(sewnRecords(*stitches_, status_.layerFirst, status_.layerFirst + status_.layerCount));
  traceLine(TCSI::eTraceInfo, "CUICEbyControl: the stitch-out has " + std::to_string(status_.stitchCount) +
                                  " stitches in " + std::to_string(stitches_->getLayerCount()) + " layers.");
}

// The order is fixed: stitches first, then the position and index that refer to them, then
// permission to run. The stitches go out once for each makeStitchData, and later feeds send only
// the new start. With the screen hidden the permission is left to setScreenShown.
void CUICEbyControl::feedStitchOut() {
  if (link_ == nullptr || stitches_ == nullptr) return;
  if (!stitchesSent_) {
    (void)link_->stitchData.send(stitches_);
    stitchesSent_ = true;
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
  positionBefore(*stitches_, status_.stitchIndex, startX_, startY_, x, y);
  (void)link_->start.send(x, y, status_.stitchIndex);
  if (screenShown_) (void)link_->running.send(true);
}

// The fields are emptied first, so an index without stitches or a layer out of range leaves a
// count of 0 and a colour of -1. An index past the end is taken as the last stitch.
void CUICEbyControl::setLayerOf(std::uint32_t stitchIndex) {
  status_.layerIndex = 0;
  status_.layerFirst = 0;
  status_.layerCount = 0;
  status_.layerColour = -1;
  if (stitches_ == nullptr || stitches_->getStitchCount() == 0) return;
  const std::uint32_t index = std::min(stitchIndex, stitches_->getStitchCount() - 1);
  const std::uint32_t layer = stitches_->getLayerIndexOfStitch(index);
  if (layer >= stitches_->getLayerCount()) return;
  const EBYI::CEbyLayerRecord& record = stitches_->getLayer(layer);
  status_.layerIndex = layer;
  status_.layerFirst = static_cast<std::uint32_t>(record.firstStitch);
  // Both ends of a layer record are included, hence the added 1: records 100 to 149 make 50.
  status_.layerCount = static_cast<std::uint32_t>(record.lastStitch - record.firstStitch + 1);
  UEPI::ICombinedDesign* const combined = designs("CUICEbyControl::setLayerOf");
  // Stop layers are asked for by a 16-bit number, so a layer above 32767 is treated as having no
  // colour instead of being narrowed to a wrong one.
  UEPI::IStopLayer* const stop = combined == nullptr || layer > 32767
                                     ? nullptr
                                     : combined->getStopLayerAt(static_cast<std::int16_t>(layer));
  if (UEPI::IThreadData* const thread = stop == nullptr ? nullptr : stop->getThreadData()) {
    // Packs the thread's colour with red in the highest of three bytes: red 255, green 128 and
    // blue 0 give 0xFF8000.
    status_.layerColour = (thread->getRed() << 16) | (thread->getGreen() << 8) | thread->getBlue();
  }
}

// The result tells whether the state accepted the skip, not whether the position moved; without
// stitches it is true and nothing changes.
bool CUICEbyControl::skipStitches(std::int32_t amount) {
  if (!input(EEbyInput::eSkipStitches)) return false;
  if (stitches_ == nullptr || stitches_->getStitchCount() == 0) return true;
  const std::int64_t last = stitches_->getStitchCount() - 1;
  // Computed in 64 bits so that neither a negative amount nor a large one can wrap, then held
  // between the first and the last stitch. Only the distance really moved is added to skipped: a
  // skip of -30 from stitch 10 ends at 0 and adds -10, so undoing it returns exactly to 10.
  const std::int64_t index = std::clamp<std::int64_t>(std::int64_t{status_.stitchIndex} + amount, 0, last);
  status_.skipped += static_cast<std::int32_t>(index - status_.stitchIndex);
  status_.stitchIndex = static_cast<std::uint32_t>(index);
  setLayerOf(status_.stitchIndex);
  tellStatus();
  return true;
}

void CUICEbyControl::onStitchingStarted() {
  // Once sewing has begun, the skips before it can no longer be undone: an undo would then move by
  // 0.
  status_.skipped = 0;
  (void)input(EEbyInput::eStitchingStarted);
}

void CUICEbyControl::onStitchingStatus(std::uint32_t stitchIndex, std::uint32_t /*layerIndex*/,
                                       std::int32_t layerMinutes, std::int32_t totalMinutes) {
  // The index is bounded by the stitches held here, and the layer is worked out from it instead of
  // being taken from the message, so layer number, bounds and colour stay consistent with each
  // other.
  if (stitches_ != nullptr && stitches_->getStitchCount() > 0) {
    status_.stitchIndex = std::min(stitchIndex, stitches_->getStitchCount() - 1);
    setLayerOf(status_.stitchIndex);
  }
  status_.layerMinutes = layerMinutes;
  status_.totalMinutes = totalMinutes;
  tellStatus();
}

void CUICEbyControl::onStitchingStopped(std::int32_t stopReason) {
  // Reason 0 is the end of a layer and 1 the end of the design; every other value counts as a stop
  // elsewhere and leaves the position where the last status put it.
  const EEbyInput what = stopReason == 0   ? EEbyInput::eStoppedAtLayerEnd
                         : stopReason == 1 ? EEbyInput::eStoppedAtDesignEnd
                                           : EEbyInput::eStoppedElsewhere;
  // After a layer's end the stitch-out goes on with the next layer.
  if (what == EEbyInput::eStoppedAtLayerEnd && status_.state == EEbyState::eRunning && stitches_ != nullptr &&
      status_.layerCount > 0) {
    // The sum is the first record of the next layer: 100 and 50 give 150. After the last layer it
    // is held at the last stitch. This has to come before the input, which may leave eRunning and
    // whose facts test the start position against the hoop.
    status_.stitchIndex = std::min(status_.layerFirst + status_.layerCount, stitches_->getStitchCount() - 1);
    setLayerOf(status_.stitchIndex);
  }
  (void)input(what);
}

void CUICEbyControl::onHoopStatus(std::int32_t hoopType, std::int32_t movingStatus, std::int32_t /*x*/,
                                  std::int32_t /*y*/, bool xSensorOk, bool ySensorOk) {
  // All hoop fields are set before the input, since its facts decide from them whether a hoop is
  // attached, whether the sensors are fine and whether the designs fit. The position in the hoop
  // is not used.
  status_.hoopType = hoopType;
  status_.hoopIndex = hoopTypes_.hoopOf(hoopType);
  status_.freeArm = hoopTypes_.freeArmOf(hoopType);
  status_.movingStatus = movingStatus;
  status_.xSensorOk = xSensorOk;
  status_.ySensorOk = ySensorOk;
  (void)input(EEbyInput::eHoopChanged);
}

void CUICEbyControl::addStatusListener(TStatusListener listener) {
  // A new listener gets the current status at once and is kept only if it answers true, so it need
  // not wait for the next change to show something.
  if (listener(status_)) statusListeners_.push_back(std::move(listener));
}

void CUICEbyControl::tellStatus() {
  // These two fields are derived on each call, so code that starts a recalculation or changes the
  // designs does not have to maintain them. Listeners answering false are dropped during the walk
  // and must not add others from within it.
  status_.recalculating = running_ != nullptr;
  status_.designs = countDesigns();
  std::erase_if(statusListeners_, [this](const TStatusListener& listener) { return !listener(status_); });
}

// ---- the designs' own pages

std::string CUICEbyControl::nextDesignName(const std::vector<std::string>& names) {
  constexpr std::string_view kStem = "mydesign";
  // The new number is one above the largest in use, and gaps are not filled: "MyDesign3.exp",
  // "mydesign12.exp" and "mydesign.exp" give "MyDesign13.exp". Names are compared without regard
  // to case, and an empty list gives "MyDesign1.exp".
  std::int64_t largest = 0;
  for (std::string name : names) {
    SERI::toLowerCase(name);
    if (name.rfind(kStem, 0) != 0) continue;
    std::int64_t number = 0;
    std::size_t digits = 0;
    // At most nine digits are read, which keeps the number below a thousand million whatever the
    // file is called; further digits are ignored.
    for (std::size_t i = kStem.size(); i < name.size() && digits < 9 && name[i] >= '0' && name[i] <= '9'; ++i, ++digits) {
      number = number * 10 + (name[i] - '0');
    }
    if (digits > 0) largest = std::max(largest, number);
  }
  return "MyDesign" + std::to_string(largest + 1) + ".exp";
}

bool CUICEbyControl::chooseDesign(const std::string& path) {
  constexpr const char* kWho = "CUICEbyControl::chooseDesign";
  if (!input(EEbyInput::eDesignChosen)) return false;
  // Read after the input, which may itself have changed the state. The state decides what the path
  // is for: deleting the stored file on the delete pages, loading it on the others.
  const EEbyState state = status_.state;
  if (state == EEbyState::eDeleteDesign || state == EEbyState::eCreateDesignDeleteDesign) {
    const bool deleted = deleteStoredDesign(path);
    tellStatus();
    return deleted;
  }
  // The designs in the hoop before the new one: a new design takes their
  // place once it has loaded.
  std::vector<std::int32_t> replaced;
  UEPI::ICombinedDesign* const combined = designs(kWho);
  // The ids are collected before loading, so the new design is not among them. They are removed
  // only after it has loaded; if that fails, the hoop keeps its designs.
  if (state == EEbyState::eNewDesign && combined != nullptr) {
    const UEPI::TDesignIteratorAccess walk = combined->getDesignIterator();
    while (UEPI::IDesign* const design = walk.get()->next()) replaced.push_back(design->getDesignId());
  }
  SDesignFacts facts;
  if (!loadDesignFor(path, facts, true)) {
    (void)input(EEbyInput::eDesignNotLoaded);
    return false;
  }
  if (!replaced.empty() && combined != nullptr) {
    // A running recalculation is ended before designs are removed, so that it does not go on
    // working on designs taken away from it.
    stopRecalculation();
    for (const std::int32_t id : replaced) combined->removeDesign(id);
    tellDesignsChanged();
  }
  return true;
}

bool CUICEbyControl::deleteStoredDesign(const std::string& path) {
  constexpr const char* kWho = "CUICEbyControl::deleteStoredDesign";
  return withFolder(kWho, path, [&](SDDI::CSynchronousStorageDeviceCatalog& catalog, const SPlace& place) {
    const SDDI::TCatalogEntryPtr entry = entryAt(kWho, place);
    if (entry.isNull()) return false;
    // Copied before the deletion, because the checks and messages afterwards still need the name.
    const std::string name = entry->getName();
    const MMU::CRcPtrConst<PARI::CParameter> readOnly = entry->getProperty(PARI::VYX_CATALOG_IS_READ_ONLY);
    // Only a flag that is present, boolean and true protects the file; without the property it may
    // be deleted.
    const PARI::CVariant* const flag = readOnly.isNull() ? nullptr : readOnly->getValue(PARI::TEMP, true);
    if (flag != nullptr && flag->isBool() && flag->getBool()) {
      traceLine(TCSI::eTraceError, std::string(kWho) + ": the design <" + name + "> is read-only; it stays.");
      return false;
    }
    (void)catalog.deleteCatalogEntry(entry);
    MMU::CRcPtrConst<PCC::CCatalogNode> after;
    // Success is judged by looking for the exact name again, not by the answer of the deletion,
    // which is ignored.
    if (childNamed(place.folder, name, false, after) != nullptr) {
      traceLine(TCSI::eTraceError, std::string(kWho) + ": the file <" + name + "> could not be deleted.");
      return false;
    }
    // The colour file beside it, which no listing shows; none is no fault.
    (void)catalog.deleteCatalogEntry(place.folder, colourFileName(name));
    traceLine(TCSI::eTraceInfo, std::string(kWho) + ": <" + name + "> is deleted.");
    return true;
  });
}

bool CUICEbyControl::saveDesigns() {
  constexpr const char* kWho = "CUICEbyControl::saveDesigns";
  if (!input(EEbyInput::eSaveDesign)) return false;
  // From the editing it only opens the save page.
  if (status_.state != EEbyState::eSaving) return true;
  UEPI::ICombinedDesign* const combined = designs(kWho);
  // The folder's names decide the new one; a path with a placeholder file
  // finds the folder.
  const bool saved =
      combined != nullptr &&
      withFolder(kWho, shownFolder_ + "/" + nextDesignName({}),
                 [&](SDDI::CSynchronousStorageDeviceCatalog& catalog, const SPlace& folder) {
                   std::vector<MMU::CRcPtrConst<PCC::CCatalogNode>> children;
                   folder.folder->listChildren(-1, true, children);
                   std::vector<std::string> taken;
                   for (const auto& child : children) taken.push_back(child->getName());
                   SPlace place = folder;
                   place.leaf = nextDesignName(taken);
                   if (!writeDesigns(kWho, *combined, catalog, place, EExportKind::eExp, 0)) return false;
                   traceLine(TCSI::eTraceInfo, std::string(kWho) + ": the designs are saved as <" + place.leaf + ">.");
                   return true;
                 });
  (void)input(saved ? EEbyInput::eSaved : EEbyInput::eSaveFailed);
  return saved;
}

void CUICEbyControl::moveToCheckedPosition(oxf::OMEventId check) {
  UEPI::ICombinedDesign* const combined = designs("CUICEbyControl::moveToCheckedPosition");
  if (combined == nullptr || link_ == nullptr || countDesigns() == 0) return;
  const UEPI::CDesignRect extent = combined->getExtent(false);
  // The value is bounded before it is rounded, so the result fits the 32-bit integer the module's
  // message takes.
  const auto at = [](double value) {
    return static_cast<std::int32_t>(std::lround(std::clamp(value, -kPositionLimit, kPositionLimit)));
  };
  const std::int32_t left = at(extent.getLeft());
  const std::int32_t right = at(extent.getRight());
  const std::int32_t top = at(extent.getTop());
  const std::int32_t bottom = at(extent.getBottom());
  std::vector<std::pair<std::int32_t, std::int32_t>> points;
  // A single corner or the centre is one move. The outline is five: with left -200, right 200, top
  // 150 and bottom -150 the hoop goes to (-200, 150), (200, 150), (200, -150), (-200, -150) and
  // back to (-200, 150).
  switch (check) {
    case evUICEbyCheckDesignTopLeftId: points = {{left, top}}; break;
    case evUICEbyCheckDesignTopRightId: points = {{right, top}}; break;
    case evUICEbyCheckDesignBottomLeftId: points = {{left, bottom}}; break;
    case evUICEbyCheckDesignBottomRightId: points = {{right, bottom}}; break;
    case evUICEbyCheckDesignCenterId: points = {{at(extent.getCentreX()), at(extent.getCentreY())}}; break;
    // Around the outline, back to where it began.
    default: points = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}; break;
  }
  for (const auto& [x, y] : points) (void)link_->move.send(x, y);
}

// ---- paths

bool CUICEbyControl::findPlace(const char* who, const std::string& path, std::string& device,
                               std::vector<std::string>& names) {
  // Splits "usb/designs/rose.exp" into the device "usb" and the names "designs" and "rose.exp".
  // Two names are the minimum, a device and a file, so names is never empty on success and
  // walkFolders can rely on its last element.
  names = namesOf(path);
  if (names.size() < 2) {
    traceLine(TCSI::eTraceError, std::string(who) + ": the path <" + path + "> names no file of a device.");
    return false;
  }
  for (const std::string& name : names) {
    if (!SDDI::acceptNodeName(traceSource(), who, name)) return false;
  }
  device = names.front();
  names.erase(names.begin());
  return true;
}

bool CUICEbyControl::walkFolders(const char* who, const std::string& device,
                                 SDDI::CSynchronousStorageDeviceCatalog& catalog,
                                 const std::vector<std::string>& names, SPlace& place) {
  place.folder = catalog.getRootFolder();
  if (place.folder.isNull()) {
    traceLine(TCSI::eTraceError, std::string(who) + ": the device <" + device + "> cannot be opened.");
    return false;
  }
  // Every name but the last has to be an existing folder, found by its exact case. The last is
  // only stored as the leaf, so the same walk serves files that are still to be created.
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    MMU::CRcPtrConst<PCC::CCatalogNode> held;
    PCC::CCatalogNode* const child = childNamed(place.folder, names[i], false, held);
    // The test for an entry also protects the cast below, which takes the node to be a folder.
    if (child == nullptr || child->isEntry()) {
      traceLine(TCSI::eTraceError, std::string(who) + ": there is no folder <" + names[i] + ">.");
      return false;
    }
    place.folder = SDDI::TCatalogFolderPtr(static_cast<PCC::CCatalogFolder*>(child));
  }
  place.leaf = names.back();
  return true;
}

// ---- the operations

bool CUICEbyControl::withFolder(const char* who, const std::string& path, const TUseFolder& use) {
  std::string device;
  std::vector<std::string> names;
  if (!findPlace(who, path, device, names)) return false;
  // The catalogue lives only for this call. The function passed in must finish its work before
  // returning and keep neither the catalogue nor anything that depends on it.
  SDDI::CSynchronousStorageDeviceCatalog catalog(device);
  SPlace place;
  if (!walkFolders(who, device, catalog, names, place)) return false;
  return use(catalog, place);
}

SDDI::TCatalogEntryPtr CUICEbyControl::entryAt(const char* who, const SPlace& place) {
  MMU::CRcPtrConst<PCC::CCatalogNode> held;
  PCC::CCatalogNode* const node = childNamed(place.folder, place.leaf, true, held);
  if (node == nullptr || !node->isEntry()) {
    traceLine(TCSI::eTraceError, std::string(who) + ": there is no file <" + place.leaf + ">.");
    return {};
  }
  return SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(node));
}

// False may come from the path, the missing file, the reader or the function itself. A caller that
// needs to tell these apart has to note it inside the function, as loadDesignFor does.
bool CUICEbyControl::withFile(const char* who, const std::string& path, const TUseFile& use) {
  return withFolder(who, path, [&](SDDI::CSynchronousStorageDeviceCatalog& catalog, const SPlace& place) {
    const SDDI::TCatalogEntryPtr entry = entryAt(who, place);
    if (entry.isNull()) return false;
    const SDDI::TCatalogReaderPtr reader = catalog.openCatalogEntryReader(entry);
    if (reader.isNull()) {
      traceLine(TCSI::eTraceError, std::string(who) + ": the file <" + place.leaf + "> cannot be read.");
      return false;
    }
    return use(entry, reader);
  });
}

bool CUICEbyControl::factsOf(const char* who, const std::string& path, UEPI::IDesign* design,
                             SDesignFacts& facts) {
  if (design == nullptr) return false;
  facts.designId = design->getDesignId();
  facts.layers = design->getStopLayerIterator().get()->getCount();
  facts.entries = design->getStitchIterator().get()->getCount();
  facts.extent = design->getExtent(false);
  traceLine(TCSI::eTraceInfo, std::string(who) + ": <" + path + "> is design " + std::to_string(facts.designId) +
                                  " of " + std::to_string(facts.layers) + " layers.");
  return true;
}

bool CUICEbyControl::loadDesign(const std::string& path, SDesignFacts& facts) {
  return loadDesignFor(path, facts, false);
}

bool CUICEbyControl::loadDesignFor(const std::string& path, SDesignFacts& facts, bool chosenOnScreen) {
  constexpr const char* kWho = "CCmdUEPLoadDesign";
  // Means that loading was tried, not that it succeeded. It separates a design that was refused,
  // which may be shown on the screen, from a bad path or an unreadable file, which is only traced.
  bool loaded = false;
  const bool read = withFile(kWho, path, [&](const SDDI::TCatalogEntryPtr& entry, const SDDI::TCatalogReaderPtr& reader) {
    UEPI::ICombinedDesign* const combined = designs(kWho);
    if (combined == nullptr) return false;
    loaded = true;
    if (!factsOf(kWho, path, combined->loadAndAddDesign(reader, entry, 0), facts)) return false;
    tellDesignsChanged();
    return true;
  });
  // A design that does not fit is told on the screen however it came.
  if (!read && loaded) showLoadRefusal(path, chosenOnScreen);
  return read;
}

void CUICEbyControl::showLoadRefusal(const std::string& path, bool chosenOnScreen) {
  // Box type 1: a message with OK.
  constexpr std::int32_t kMessageWithOK = 1;
  constexpr const char* kNotEnoughMemory = "Not enough Memory!";
  UEPI::IUepMGR* const manager = UEPI::IUepMGR::getInstance();
  const UEPI::ICombinedDesign* const combined = manager != nullptr ? manager->getCombinedDesign() : nullptr;
  if (combined == nullptr) return;
  const std::string why = combined->getLoadFailure();
  // Lack of memory is tested first and shown for any load, while the other reasons appear only for
  // a design chosen on the screen and only if the combined design gives one.
  if (combined->didLoadFailForMemory()) {
    (void)boxSender_.sendMsgUICMessageBoxShow(kMessageWithOK, kNotEnoughMemory);
    return;
  }
  if (!chosenOnScreen || why.empty()) return;
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  (void)boxSender_.sendMsgUICMessageBoxShow(kMessageWithOK, "The design " + name + " " + why);
}

bool CUICEbyControl::loadLettering(const std::string& path, const std::string& characters, const std::string& text,
                                   SDesignFacts& facts) {
  constexpr const char* kWho = "CCmdUEPLoadDesign";
  return withFile(kWho, path, [&](const SDDI::TCatalogEntryPtr& entry, const SDDI::TCatalogReaderPtr& reader) {
    UEPI::ICombinedDesign* const combined = designs(kWho);
    if (combined == nullptr) return false;
    if (!characters.empty()) {
      // Has to be set before loading, since the lettering design is made from this entry. Without
      // characters from the caller, a property the entry already has is used.
      entry->setProperty(MMU::CRcPtrConst<PARI::CParameter>(
          new PARI::CParameter(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS, new PARI::CVariant(characters))));
    }
    // The font reads without them (the design says so), but its layers
    // would stand for no character: that is no lettering.
    const bool known = !entry->getProperty(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS).isNull();
    UEPI::IDesign* const design = combined->loadAndAddLetteringDesign(reader, entry, 0);
    if (design == nullptr) return false;
    if (!known) {
      // The design is already in the hoop at this point, so refusing it means taking it out again.
      combined->removeDesign(design->getDesignId());
      return false;
    }
    if (!text.empty()) design->getLetteringData()->setText(text);
    tellDesignsChanged();
    return factsOf(kWho, path, design, facts);
  });
}

bool CUICEbyControl::transformDesign(const STransformRequest& request, TFinished finished) {
  constexpr const char* kWho = "CCmdUEPTransformDesign";
  UEPI::ICombinedDesign* const combined = designs(kWho);
  if (combined == nullptr) return false;
  // The designs are told once the recalculation has ended, or was
  // ended.
  finished = [this, finished = std::move(finished)](bool success) {
    tellDesignsChanged();
    if (finished) finished(success);
  };
  // Id 0 places all designs as one.
  if (request.designId == 0 && countDesigns() > 0) return place(kWho, {combined}, request, std::move(finished));
  UEPI::IDesign* const design = request.designId > 0 ? combined->findDesign(request.designId) : nullptr;
  if (design == nullptr) {
    traceLine(TCSI::eTraceError, std::string(kWho) + (request.designId == 0
                                                          ? std::string(": there is no design in the hoop.")
                                                          : ": there is no design " + std::to_string(request.designId) + "."));
    return false;
  }
  return place(kWho, {design}, request, std::move(finished));
}

bool CUICEbyControl::transformDesigns(const std::vector<std::int32_t>& designIds, const STransformRequest& request,
                                      TFinished finished) {
  constexpr const char* kWho = "CUICEbyControl::transformDesigns";
  UEPI::ICombinedDesign* const combined = designs(kWho);
  if (combined == nullptr) return false;
  std::vector<UEPI::IDesign*> placed;
  // All ids are looked up before anything is placed, so one unknown id leaves every design where
  // it was.
  for (const std::int32_t id : designIds) {
    UEPI::IDesign* const design = id > 0 ? combined->findDesign(id) : nullptr;
    if (design == nullptr) {
      traceLine(TCSI::eTraceError, std::string(kWho) + ": there is no design " + std::to_string(id) + ".");
      return false;
    }
    placed.push_back(design);
  }
  if (placed.empty()) {
    traceLine(TCSI::eTraceError, std::string(kWho) + ": no design is named.");
    return false;
  }
  return place(kWho, placed, request, std::move(finished));
}

bool CUICEbyControl::place(const char* who, const std::vector<UEPI::IDesign*>& placed,
                           const STransformRequest& request, TFinished finished) {
  if (!isPlacing(request)) {
    traceLine(TCSI::eTraceError, std::string(who) + ": a scale of 0, or a value that is no finite number, places nothing.");
    return false;
  }
  // Requires at least one design. The extents are united so that several designs are scaled and
  // turned about their common centre and keep their arrangement.
  UEPI::CDesignRect extent = placed.front()->getExtent(false);
  for (UEPI::IDesign* const design : placed) extent.unite(design->getExtent(false));
  const double cx = extent.getCentreX();
  const double cy = extent.getCentreY();
  UEPI::CDesignTransformation placing;
  // The centre is moved to the origin, scaled and turned there, then moved back together with the
  // requested shift. For x from 100 to 300 the centre is 200; a scale of 2 and a move of 10 take
  // 300 over 100 and 200 to 410, and 100 over -100 and -200 to 10.
  placing.translate(-cx, -cy);
  placing.scale(request.scaleX, request.scaleY);
  if (request.angle != 0.0) placing.rotate(0.0, 0.0, request.angle);
  placing.translate(cx + request.moveX, cy + request.moveY);
  // Checked before the first design is changed, so a refusal never leaves some designs moved and
  // others not.
  if (!staysInRange(placing, extent)) {
    traceLine(TCSI::eTraceError, std::string(who) + ": the placing would take the design beyond ±" +
                                     std::to_string(kPositionLimit) + " (0.1 mm); it stays where it is.");
    return false;
  }
  for (UEPI::IDesign* const design : placed) design->transform(placing);
  UEPI::ICombinedDesign* const combined = designs(who);
  if (combined == nullptr) return false;
  // The old recalculation has to end before the new callback is stored, because stopRecalculation
  // takes whatever is in finished_ and calls it with false. The new callback in turn must be
  // stored before recalculateStitchData, which may report the end before it returns.
  stopRecalculation();
  finished_ = std::move(finished);
  // Without a design to recalculate the end has been told already, and
  // there is nothing to stop.
  running_ = combined->recalculateStitchData(&progress_);
  return true;
}

// Recalculates without moving anything, in the same order as place: an earlier caller still
// waiting is told false, then the new callback takes its place.
bool CUICEbyControl::recalculate(TFinished finished) {
  UEPI::ICombinedDesign* const combined = designs("CUICEbyControl::recalculate");
  if (combined == nullptr) return false;
  stopRecalculation();
  finished_ = std::move(finished);
  running_ = combined->recalculateStitchData(&progress_);
  return true;
}

void CUICEbyControl::CProgress::onProgress(std::int32_t percent) {
  control_.status_.recalculationPercent = std::clamp(percent, 0, 100);
  control_.tellStatus();
}

void CUICEbyControl::CProgress::onFinished(bool success) {
  control_.status_.recalculationPercent = 0;
  // Both fields are emptied before the callback runs, so it may start another recalculation
  // without having it overwritten here. The input comes last and sees through facts whether one is
  // running by then.
  control_.running_ = nullptr;
  const TFinished finished = std::exchange(control_.finished_, {});
  if (finished) finished(success);
  (void)control_.input(EEbyInput::eRecalculationEnded);
}

void CUICEbyControl::stopRecalculation() {
  if (running_ == nullptr) return;
  // The pointer is cleared before stopWork, so the control no longer counts as recalculating
  // during that call. If stopWork reports the end through onFinished, the callback is used up
  // there and the test below finds it empty; either way it is called once.
  UEPI::IUepStopWorkCB* const running = std::exchange(running_, nullptr);
  running->stopWork();
  // A stop that reached no design leaves the caller waiting otherwise.
  if (const TFinished finished = std::exchange(finished_, {})) finished(false);
}

bool CUICEbyControl::writeFile(const char* who, SDDI::CSynchronousStorageDeviceCatalog& catalog,
                               const SPlace& place, const std::string& name, const std::string& bytes) {
  MMU::CRcPtrConst<PCC::CCatalogNode> held;
  // A file whose name differs only in case is written over instead of getting a twin. A folder of
  // that name leaves the entry null, which ends in the error below.
  PCC::CCatalogNode* const node = childNamed(place.folder, name, true, held);
  SDDI::TCatalogEntryPtr entry;
  if (node != nullptr && node->isEntry()) {
    entry = SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(node));
  } else if (node == nullptr) {
    entry = catalog.createCatalogEntry(place.folder, name, SDDI::TPropertiesPtr());
  }
  const SDDI::TCatalogWriterPtr writer = entry.isNull() ? SDDI::TCatalogWriterPtr() : catalog.openCatalogEntryWriter(entry);
  CFileBytes content(bytes);
  if (writer.isNull() || !writer->write(content)) {
    traceLine(TCSI::eTraceError, std::string(who) + ": the file <" + name + "> cannot be written.");
    return false;
  }
  return true;
}

bool CUICEbyControl::exportDesigns(const std::string& path, EExportKind kind, std::int32_t hoopId) {
  constexpr const char* kWho = "CCmdUEPExportDesign";
  UEPI::ICombinedDesign* const combined = designs(kWho);
  if (combined == nullptr) return false;
  return withFolder(kWho, path, [&](SDDI::CSynchronousStorageDeviceCatalog& catalog, const SPlace& place) {
    return writeDesigns(kWho, *combined, catalog, place, kind, hoopId);
  });
}

bool CUICEbyControl::writeDesigns(const char* who, UEPI::ICombinedDesign& combined,
                                  SDDI::CSynchronousStorageDeviceCatalog& catalog, const SPlace& place,
                                  EExportKind kind, std::int32_t hoopId) {
  // The hoop type matters only for the picture, where it adds the hoop's outline; the picture has
  // no colour file.
  if (kind == EExportKind::eSvg) {
    CBytesWriter picture;
    combined.exportSvg(picture, outlineOf(hoopId));
    return writeFile(who, catalog, place, place.leaf, picture.bytes());
  }
  std::string stream;
  {
    // The inner block ends the streamer and its writer before stream is read, so nothing they may
    // still hold is missing from the bytes written below.
    SERI::CBinaryBufferWriter out(stream);
    SERI::CObj2ByteStream streamer(&out);
    combined.writeTo(streamer);
    streamer.flush();
  }
  // The design file goes first and its colour file second: "MyDesign4.exp" is followed by
  // "MyDesign4.inf". If the colours cannot be made or written the result is false, although the
  // design file is already there.
  if (!writeFile(who, catalog, place, place.leaf, stream)) return false;
  const UEPI::ICombinedDesign::TParameterPtr colours = combined.getColourInformation();
  const PARI::CVariant* const value = colours.isNull() ? nullptr : colours->getValue(PARI::TEMP, true);
  if (value == nullptr || !value->isByteArray()) {
    traceLine(TCSI::eTraceError, std::string(who) + ": the designs' colour data cannot be made.");
    return false;
  }
  const BTI::CByteArray& bytes = value->getByteArray();
  const std::string data(reinterpret_cast<const char*>(bytes.getDataPtr()), bytes.getSize());
  return writeFile(who, catalog, place, colourFileName(place.leaf), data);
}

void CUICEbyControl::clearDesigns() {
  // Ends the recalculation while its designs still exist. The change is told even when there was
  // nothing to clear, so listeners see an empty hoop in either case.
  stopRecalculation();
  if (UEPI::ICombinedDesign* const combined = designs("CCmdUEPClearDesigns")) combined->clear();
  tellDesignsChanged();
}

// Counts the designs in the hoop, not their layers; without a design manager the count is 0, which
// the state machine then treats like an empty hoop.
std::int32_t CUICEbyControl::countDesigns() {
  UEPI::ICombinedDesign* const combined = designs("CUICEbyControl::countDesigns");
  return combined == nullptr ? 0 : combined->getDesignIterator().get()->getCount();
}

}  // namespace UICEby
