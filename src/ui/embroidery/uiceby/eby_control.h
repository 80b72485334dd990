// The embroidery component's control: the one place where the designs in
// the hoop (the design manager's combined design) are loaded, placed,
// exported and cleared, all on the control's own thread, which is also the
// thread on which recalculated stitches are applied.
//
// Work reaches it in two ways:
// - `CMsgEbyLoadStitchData` on the message bus (a host's stitch-out): the
//   design is read once through the message's reader and added after the
//   last design; the reader is let go with the message, so the host hears
//   how the read ended.
// - Requests (`post`), made by the development script commands: a job that
//   runs on the control's thread, one at a time, in posting order.
// - The component's events, posted by its actions (eby_actions.h), and the
//   module link's messages move it along the road of a stitch-out
//   (eby_states.h); an event the state does not take is traced as a
//   warning and dropped.
//
// The stitch-out. Past the checks of the stitch-out the designs' stitches
// are made into the design feed's records (eby_stitch_data.h), the stitch
// to start with set to the first. Past the checks of an OK they go to the
// feed as `CMsgEBYStitchData` (once per stitch-out), the start as
// `CMsgEBYMoveHoopToPositionAndSetStitchIndex` (where the entry before the
// start stitch lies, and its index) and `CMsgEBYRunningIsAllowed` true;
// leaving readyToStart and running for any other state sends false.
// Embroidery may run only while the embroidery screen is shown: leaving it
// (another run mode, or the setup over it) withdraws the permission, and
// coming back to the start prompt or the running page gives it again.
// `CMsgEBYStitchingStarted`, `CMsgEBYStitchingStatus` and
// `CMsgEBYStitchingStopped` (stop reason 0 a layer's end, 1 the design's
// end) move the state and the counters; after a layer's end the stitch-out
// goes on with the next layer's first stitch. `CMsgEBYHoopStatus` tells
// which hoop is attached, by the screens' hoop-type table (eby_hoop_types.h),
// which `start` reads.
//
// The designs' own pages (eby_states.h): a stored design chosen on a page
// (`chooseDesign`) is loaded after the last design, in place of the designs
// in the hoop for a new design, or deleted on a deletion page; a save writes
// the designs into the folder the window's catalog shows
// (`setShownFolder`). A chosen design that does not load is explained in a
// message box on the screen: "Not enough Memory!" when it does not fit
// beside the designs in the hoop (a host's load that does not fit shows
// it too), else why it could not be read, as the error line says. The
// checks of the design's positions move the hoop
// (`CMsgEBYMoveHoopToPosition`) to the corner, the centre or around the
// outline of the designs' extent; the threading position to the module's
// defined position 2, its centre (`CMsgEBYMoveToDefinedPosition`).
//
// After each change the control tells its status listeners (on its thread)
// what the windows show of it (eby_control_status.h).
//
// Paths name a storage device, its folders and a file, joined by "/" or
// "\" ("EBY_PC_CARD/ROSE.EXP"). Every name is checked as a device checks a
// name from outside before any device is asked, so a path cannot leave its
// device. Folders are found by their exact names, the file by its exact
// name, else by the first that matches without regard to case.
//
// A recalculation runs for every design whose scale needs one, in one bus
// request; the caller of `transformDesign` hears its end once. A new
// recalculation, a clear and the stop end the one still running first.
//
// Threads: `start` and `stop` on the thread that owns the control (the user
// interface's manager), the operations on the control's thread; `post` and
// the instance from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msbi/msg_bus_client.h"
#include "core/msbi/msg_types.h"
#include "designs/uepi/design.h"
#include "designs/uepi/design_rect.h"
#include "storage/sddi/synchronous_catalog.h"
#include "ui/framework/uici/msg_uic_message_box.h"
#include "ui/embroidery/uiceby/eby_control_status.h"
#include "ui/embroidery/uiceby/eby_hoop_types.h"
#include "ui/embroidery/uiceby/eby_states.h"

namespace EBYI {
class CEbyStitches;
}

namespace UICEby {

// What a script learns of a loaded design.
struct SDesignFacts {
  std::int32_t designId = 0;
  std::int32_t layers = 0;
  std::int32_t entries = 0;
  UEPI::CDesignRect extent;
  // What a control event leaves: the page shown, the stitch-out's records
  // and the stitch to start with.
  std::int32_t page = 0;
  std::int32_t stitches = 0;
  std::int32_t stitchIndex = 0;
};

// How a design is placed: scaled and turned about its centre, then moved.
struct STransformRequest {
  std::int32_t designId = 0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  double angle = 0.0;
  double moveX = 0.0;
  double moveY = 0.0;
};

// What an export writes: the picture (with the hoop's outline) or the
// expanded-format stream with its colour data beside it.
enum class EExportKind { eSvg, eExp };

class CUICEbyControl final : public MSBI::CMsgBusClient {
 public:
  static constexpr std::int32_t kBusPriority = 1;
  // The name under which the thread manager knows the control's thread.
  static constexpr const char* kThreadName = "UICEby";
  using TJob = std::function<void(CUICEbyControl&)>;
  // Told once, on the control's thread, whether the recalculation succeeded.
  using TFinished = std::function<void(bool)>;

  // Bound to the thread; not started.
  explicit CUICEbyControl(oxf::OMThread* thread);
  ~CUICEbyControl() override;

  const char* getHandlerName() const override { return "CUICEbyControl"; }

  // Starts the behaviour, subscribes to the bus, gives the control's thread
  // to the design manager and becomes the instance; false when there is no
  // bus or no design manager.
  bool start();
  // Leaves the instance and the bus, then on the control's thread ends a
  // running recalculation, clears the designs and takes the thread back from
  // the design manager; returns when that is done. The caller must not be
  // on the control's thread.
  void stop();

  // Queues the job for the running control's thread; false when no control
  // runs.
  static bool post(TJob job);
  // Queues the event (taken) for the running control; false, and the event
  // deleted, when no control runs or its queue is full.
  static bool post(oxf::OMEvent* event);

  // ---- the operations, on the control's thread ----
  // Loads the file after the last design; false (an error line says why)
  // when the path is refused, the file is missing or is no design.
  bool loadDesign(const std::string& path, SDesignFacts& facts);
  // Loads the file after the last design as a lettering font whose layers
  // stand for the characters in their order (they stand in for the supported
  // characters that a directory device does not give; none: the file's
  // entry must hold them), then lays the text out (none: no stitches yet).
  // False, and nothing is added, when the path is refused, the file is
  // missing or is no font, or no supported characters are known.
  bool loadLettering(const std::string& path, const std::string& characters, const std::string& text,
                     SDesignFacts& facts);
  // Places the design (id 0: all designs as one) and recalculates what
  // needs it; `finished` hears the
  // end (at once when nothing needs a recalculation). False, without
  // calling `finished` and without moving anything, when no design has the
  // id, a scale is 0, a value is no finite number, or the placing would take
  // the design beyond the coordinates an entry holds.
  bool transformDesign(const STransformRequest& request, TFinished finished);
  // Places the designs with the ids as one (the request's id is not used),
  // about the centre of their joint extent, as `transformDesign` places
  // one; false as there, or when an id names no design.
  bool transformDesigns(const std::vector<std::int32_t>& designIds, const STransformRequest& request,
                        TFinished finished);
  // Recalculates every design that needs it (after its stitch settings
  // changed); `finished` hears the end, at once when none needs it.
  bool recalculate(TFinished finished);
  // Writes all designs to the file; for the expanded format the colour data
  // go to the file of the same name ending in ".inf". The outline of the
  // hoop type (none for a type without geometry) frames the picture.
  bool exportDesigns(const std::string& path, EExportKind kind, std::int32_t hoopId);
  // Ends a running recalculation and deletes every design.
  void clearDesigns();
  // The designs now in the hoop.
  std::int32_t countDesigns();
  // Told on the control's thread after a script or a host changed the
  // designs (loaded, placed, cleared); a listener that answers false has
  // gone and is dropped.
  using TDesignsChanged = std::function<bool()>;
  void addDesignsListener(TDesignsChanged listener);
  // Ends the recalculation that runs: its caller hears false.
  void stopRecalculation();

  // ---- the designs' own pages, on the control's thread
  // A stored design chosen on a page of the window (the path as for
  // `loadDesign`): on a selection page it is loaded, after the last design
  // or, for a new design, in place of the designs in the hoop (they stay
  // when it does not load); on a deletion page the file and its colour file
  // are deleted (a read-only design is refused). False, with a warning,
  // when the state takes no design, or when the work failed (an error line
  // says why).
  bool chooseDesign(const std::string& path);
  // On the save page: writes the designs, with their colour file, into the
  // folder the catalog shows, under the next free name "MyDesign<n>.exp";
  // false when the state does not take it or the writing failed.
  bool saveDesigns();
  // The folder the window's catalog shows ("EBY_PC_CARD/FLOWERS"), where a
  // save writes.
  void setShownFolder(const std::string& path) { shownFolder_ = path; }
  const std::string& getShownFolder() const noexcept { return shownFolder_; }
  // The name a save in the folder (as its children are now) takes.
  static std::string nextDesignName(const std::vector<std::string>& names);

  // ---- the stitch-out, on the control's thread
  // Moves the control by the input; false, with a warning, when its state
  // does not take it.
  bool input(EEbyInput input);
  // Skips stitches of the stitch-out (negative: back), held within its
  // records; taken in stitchStopped and layerFinished only.
  bool skipStitches(std::int32_t amount);
  EEbyState getState() const noexcept { return status_.state; }
  const SEbyControlStatus& getStatus() const noexcept { return status_; }
  // Whether the embroidery screen is shown; it is until told otherwise.
  void setScreenShown(bool shown);
  // The records handed or to be handed to the design feed; none before a
  // stitch-out.
  const EBYI::CEbyStitches* getStitchData() const noexcept { return stitches_; }
  // Told on the control's thread after every change of the status; a
  // listener that answers false has gone and is dropped. Told at once.
  using TStatusListener = std::function<bool(const SEbyControlStatus&)>;
  void addStatusListener(TStatusListener listener);
  // The module link's messages (on the control's thread).
  void onStitchingStarted();
  void onStitchingStatus(std::uint32_t stitchIndex, std::uint32_t layerIndex, std::int32_t layerMinutes,
                         std::int32_t totalMinutes);
  void onStitchingStopped(std::int32_t stopReason);
  void onHoopStatus(std::int32_t hoopType, std::int32_t movingStatus, std::int32_t x, std::int32_t y,
                    bool xSensorOk, bool ySensorOk);

  // The bus: a host's design to stitch out.
  void onMsgEbyLoadStitchData(MSBI::CMsgEbyLoadStitchData& msg) override;
  // Requests, the component's events, then the bus messages.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  // Forwards the end of a recalculation to the one waiting for it.
  class CProgress final : public UEPI::IUepProgressCB {
   public:
    explicit CProgress(CUICEbyControl& control) : control_(control) {}
    void onProgress(std::int32_t percent) override;
    void onFinished(bool success) override;

   private:
    CUICEbyControl& control_;
  };
  struct SPlace {
    SDDI::TCatalogFolderPtr folder;
    std::string leaf;
  };

  // The combined design of the design manager, or none (an error line).
  UEPI::ICombinedDesign* designs(const char* who);
  // The device and the names below it; false (an error line) when a name
  // is refused or the path names no file.
  bool findPlace(const char* who, const std::string& path, std::string& device,
                 std::vector<std::string>& names);
  // The folder that holds the file, and the file's name; false (an error
  // line) when the device does not open or a folder is missing.
  bool walkFolders(const char* who, const std::string& device, SDDI::CSynchronousStorageDeviceCatalog& catalog,
                   const std::vector<std::string>& names, SPlace& place);
  // Hands the entry and reader of the file the path names to `use` while
  // its device's catalog is open, and answers what `use` answered; false (an
  // error line) when the path is refused, the file is missing or cannot be
  // read.
  using TUseFile = std::function<bool(const SDDI::TCatalogEntryPtr&, const SDDI::TCatalogReaderPtr&)>;
  bool withFile(const char* who, const std::string& path, const TUseFile& use);
  // Hands the open catalog of the path's device and the place of its file
  // (the folder, the file's name) to `use`, and answers what it answered;
  // false (an error line) when a name is refused or a folder is missing.
  using TUseFolder = std::function<bool(SDDI::CSynchronousStorageDeviceCatalog&, const SPlace&)>;
  bool withFolder(const char* who, const std::string& path, const TUseFolder& use);
  // The entry of the file at the place; none (an error line) when missing.
  static SDDI::TCatalogEntryPtr entryAt(const char* who, const SPlace& place);
  // Writes the designs to the file at the place (the expanded format with
  // its colour file beside it, or the picture with the hoop's outline).
  bool writeDesigns(const char* who, UEPI::ICombinedDesign& combined, SDDI::CSynchronousStorageDeviceCatalog& catalog,
                    const SPlace& place, EExportKind kind, std::int32_t hoopId);
  // What a script learns of the design loaded (none: false), with an
  // information line.
  // Places the designs as one and starts the recalculation they need.
  bool place(const char* who, const std::vector<UEPI::IDesign*>& placed, const STransformRequest& request,
             TFinished finished);
  static bool factsOf(const char* who, const std::string& path, UEPI::IDesign* design, SDesignFacts& facts);
  // Writes the bytes as the file's whole content, making the entry when the
  // folder lacks it.
  bool writeFile(const char* who, SDDI::CSynchronousStorageDeviceCatalog& catalog,
                 const SPlace& place, const std::string& name, const std::string& bytes);

  void tellDesignsChanged();
  // Deletes the stored design and its colour file; false (an error line)
  // when it is missing, read-only or stays.
  bool deleteStoredDesign(const std::string& path);
  // Has the hoop moved to where the check of the design's position asks.
  void moveToCheckedPosition(oxf::OMEventId check);

  class CModuleLink;
  // Where the control's facts stand now.
  SEbyFacts facts();
  bool designsFitIntoHoop();
  bool startStitchInHoop();
  // Enters the state: its page, the feed, the running permission.
  void enter(EEbyState next);
  // `loadDesign`, and when the design (not its path) was refused, the
  // reason on the screen (`showLoadRefusal`).
  bool loadDesignFor(const std::string& path, SDesignFacts& facts, bool chosenOnScreen);
  // Shows on the screen why the design of the path did not load: always
  // when it did not fit, otherwise only when asked (a design chosen on the
  // screen). Nothing when no load failed for a reason the designs gave.
  void showLoadRefusal(const std::string& path, bool chosenOnScreen);
  // Makes the stitch-out's records from the designs in the hoop.
  void makeStitchData();
  // Hands the records (once), the start and the permission to the feed.
  void feedStitchOut();
  void setLayerOf(std::uint32_t stitchIndex);
  void tellStatus();
  void releaseStitches() noexcept;
  // The stitch-out waits for the start or runs, on the screen shown.
  bool mayRun() const noexcept;

  CProgress progress_{*this};
  UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender boxSender_;
  std::vector<TDesignsChanged> listeners_;
  UEPI::IUepStopWorkCB* running_ = nullptr;
  TFinished finished_;
  bool subscribedHere_ = false;
  SEbyControlStatus status_;
  std::vector<TStatusListener> statusListeners_;
  EBYI::CEbyStitches* stitches_ = nullptr;
  bool stitchesSent_ = false;
  bool screenShown_ = true;
  std::int32_t startX_ = 0;
  std::int32_t startY_ = 0;
  std::unique_ptr<CModuleLink> link_;
  CUICEbyHoopTypes hoopTypes_;
  std::string shownFolder_;

  static std::mutex instanceLock_;
  static CUICEbyControl* instance_;
};

}  // namespace UICEby
