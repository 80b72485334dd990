// The stitch editor: the sewer draws a stitch pattern of their own on the
// touch screen as a chain of stitch points (each the place where the needle
// enters the fabric), edits it by touch, drag, free-hand strokes and a set
// of numbered actions, plays it back, and applies it: the chain becomes a
// one-pattern stitch program that the sewing controller loads.
//
// Coordinates are micrometres: x across the sewing direction (0 is the
// needle's centre position), y along it. Points snap to a 125 µm grid; no two
// following points lie more than 9 mm apart across or 6 mm along, and a
// width lock (in mm) keeps every point within half of it either side.
//
// The selection is the current point alone, or, with a range end, every
// point from whichever of the two comes first to the other.
//
// Ownership: the editor owns its chain (points come from a paged pool of
// their own), its drawer, touch input and models (one reference each). The
// sewing window adapter holds the editor. Threads: the window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/msgi/timer_cb_mgr.h"
#include "storage/sddi/device_catalog_io.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"

namespace MMU {
class CPagedPool;
}

namespace UIF {
class CUIFWidget;
}

namespace UICSew {

class CUICSewApp;
class CUICSewStitchView;

class CUIStitchEditor : public UIF::CUIFValueModel,
                        public CUICSewControl::ISewControlCB,
                        public CUICSewStitchSnapshot::ISewStitchSnapshotCB,
                        public UIF::CUIFModelCB,
                        public MSGI::CMsgTimerReceiver {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuistitcheditor";
  static constexpr std::uint32_t kPlaybackMs = 250;

  enum EAction : std::int32_t {
    eActionApply = 0,
    eActionClear = 1,
    eActionDelete = 2,
    eActionDuplicate = 3,
    eActionMirrorX = 4,
    eActionFlip = 5,
    eActionToggleRange = 6,
    eActionToggleAll = 7,
    eActionAnchorRange = 8,
    eActionSelectAll = 9,
    eActionSingle = 10,
    eActionToggleTriple = 11,
    eActionReverse = 12,
    eActionTogglePlayback = 13,
    eActionStopPlayback = 14,
    eActionShowCurrent = 15,
  };

  // One stitch point. Points come from a paged pool of their own.
  class CPoint {
   public:
    enum EFlag : std::uint32_t { ePointTriple = 0x1, ePointKeep = 0x2, ePointRaw = 0x4 };

    CPoint(std::int32_t px, std::int32_t py, std::uint32_t pflags) noexcept : flags(pflags), x(px), y(py) {}

    // Any size but a point's is an assertion failure.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
    static MMU::CPagedPool& getPool();

    void moveChain(std::int32_t dx, std::int32_t dy) noexcept;
    void move(std::int32_t dx, std::int32_t dy) noexcept {
      x += dx;
      y += dy;
    }
    void scaleChain(float fx, float fy) noexcept;
    CPoint* clone() const { return new CPoint(x, y, flags); }
    // Links the chain after this point; answers the chain's last point.
    CPoint* insertAfter(CPoint* chain) noexcept;
    void destroyChain() noexcept;
    void setFlag(std::uint32_t bit, bool on) noexcept { flags = on ? (flags | bit) : (flags & ~bit); }
    bool hasFlag(std::uint32_t bit) const noexcept { return (flags & bit) != 0; }

    std::uint32_t flags = 0;
    std::int32_t x = 0;
    std::int32_t feedX = 0;
    std::int32_t y = 0;
    CPoint* next = nullptr;
  };

  using TPoints = std::vector<CPoint*>;

  // The editor's bitmap provider: draws it into widgets named after a
  // stitch view.
  class CDrawer : public UIF::IUIFBitmapProvider {
   public:
    explicit CDrawer(CUIStitchEditor* editor) : editor_(editor) {}
    void drawMissing(peg::PegThing* caller) override;
    peg::PegBitmap* getBitmap() override { return nullptr; }

   private:
    CUIStitchEditor* const editor_;
  };

  // The touch input of the drawing widget.
  class CTouchInput : public UIF::IUIFActionPosCB {
   public:
    enum EState : std::int32_t { eTouchIdle = 0, eTouchPressed = 1, eTouchDragging = 2 };
    enum EMode : std::int32_t { eTouchSetPoint = 0, eTouchFreehand = 1, eTouchPan = 2, eTouchMoveSelection = 3 };

    class CModelTouchMode : public UIF::CUIFValueModel {
     public:
      float getMax() override { return 3.0f; }
      float getMin() override { return 0.0f; }
      float getValue() override { return static_cast<float>(mode_); }
      void setValue(float value) override;
      std::int32_t getMode() const noexcept { return mode_; }

     private:
      std::int32_t mode_ = eTouchFreehand;
    };

    explicit CTouchInput(CUIStitchEditor* editor);
    ~CTouchInput() override;
    CModelTouchMode* getModeModel() const noexcept { return mode_; }
    EState getState() const noexcept { return state_; }
    void execute(UIF::CUIFWidget* widget, const UIF::CUIFActionPos& position) override { onAction(widget, position); }
    void onAction(UIF::CUIFWidget* widget, const UIF::CUIFActionPos& event);

   private:
    EState state_ = eTouchIdle;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
    CModelTouchMode* mode_;
    CUIStitchEditor* const editor_;
  };

  class CModelWidthLock : public UIF::CUIFValueModel {
   public:
    float getMax() override { return 9.0f; }
    float getMin() override { return 0.0f; }
    float getDefault() override { return 0.0f; }
    float getValue() override { return value_; }
    void setValue(float value) override;
    bool isSelected() override { return value_ > 0.0f; }

   private:
    float value_ = 0.0f;
  };

  class CModelXDistance : public UIF::CUIFValueModel {
   public:
    explicit CModelXDistance(CUIStitchEditor* editor) : editor_(editor) {}
    float getMax() override;
    float getMin() override { return -getMax(); }
    float getValue() override;
    void setValue(float value) override;

   private:
    CUIStitchEditor* const editor_;
  };

  class CModelYDistance : public UIF::CUIFValueModel {
   public:
    explicit CModelYDistance(CUIStitchEditor* editor) : editor_(editor) {}
    float getMax() override;
    float getMin() override { return -getMax(); }
    float getValue() override;
    void setValue(float value) override;

   private:
    CUIStitchEditor* const editor_;
  };

  // One action for a button: enabled and selected as the editor says; the
  // editor's changes are its changes.
  class CModelAction : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
   public:
    CModelAction(CUIStitchEditor* editor, std::int32_t code);
    ~CModelAction() override;
    void setValue(float value) override;
    bool isEnabled() override;
    bool isSelected() override;
    void onModelChanged() override { notifyChanged(); }
    std::int32_t getCode() const noexcept { return code_; }

   private:
    CUIStitchEditor* const editor_;
    const std::int32_t code_;
  };

  // The drawing as a stitch program: written as text once, read by the
  // sewing controller like a stored catalog entry.
  class CUSPReader : public SDDI::CDeviceCatalogReader {
   public:
    // The file written next to the stored data.
    static constexpr const char* kFileName = "seamcraft.usd";

    // A null first point leaves the reader empty.
    explicit CUSPReader(const CPoint* first);
    const char* getClassName() const override { return "CUIStitchEditor::CUSPReader"; }
    bool read(SERI::ISerializable& object) override;
    bool hasSidewaysMotion() const noexcept { return sidewaysMotion_; }
    const std::string& getText() const noexcept { return text_; }
    // The stored form of the same program (the one the file holds).
    static std::string buildStoredText(const CPoint* first);

   private:
    static std::string build(const CPoint* first, bool inlinePatterns, bool& sidewaysMotion);

    bool sidewaysMotion_ = false;
    std::string text_;
  };

  // The application must not be null.
  explicit CUIStitchEditor(CUICSewApp* application);
  ~CUIStitchEditor() override;
  CUIStitchEditor(const CUIStitchEditor&) = delete;
  CUIStitchEditor& operator=(const CUIStitchEditor&) = delete;

  CDrawer* getDrawer() const noexcept { return drawer_; }
  CTouchInput* getTouchInput() const noexcept { return touchInput_; }
  CModelWidthLock* getWidthLockModel() const noexcept { return widthLock_; }
  CModelXDistance* getXDistanceModel() const noexcept { return xDistance_; }
  CModelYDistance* getYDistanceModel() const noexcept { return yDistance_; }
  CPoint* getFirst() const noexcept { return first_; }
  CPoint* getCurrent() const noexcept { return current_; }
  CPoint* getRangeEnd() const noexcept { return rangeEnd_; }
  CPoint* getPlaybackCursor() const noexcept { return cursor_; }
  bool isScrollRequested() const noexcept { return scrollRequest_; }
  void clearScrollRequest() noexcept { scrollRequest_ = false; }
  std::int32_t getFeedStep() const noexcept { return feedStep_; }
  std::int32_t getNeedleRange() const noexcept { return needleRange_; }
  std::int32_t getMaxStepY() const noexcept { return maxStepY_; }
  std::int32_t getGridX() const noexcept { return gridX_; }
  std::int32_t getGridY() const noexcept { return gridY_; }
  static CPoint* nextOf(const CPoint* point) noexcept { return point != nullptr ? point->next : nullptr; }

  // A new action model; the caller takes the reference.
  CModelAction* createActionModel(std::int32_t code);
  void executeAction(std::int32_t code);
  bool isActionEnabled(std::int32_t code);
  bool isActionSelected(std::int32_t code);

  CPoint* addPoint(std::int32_t x, std::int32_t y);
  CPoint* addRawPoint(std::int32_t x, std::int32_t y);
  void removePoint(CPoint* point);
  CPoint* findPredecessor(const CPoint* point) const noexcept;
  CPoint* pointAt(std::int32_t position) const noexcept;
  std::int32_t indexOf(const CPoint* point) const noexcept;
  std::int32_t countPoints() const noexcept;
  void snapToGrid(std::int32_t& x, std::int32_t& y) const noexcept;
  void clampPoints();
  void moveSelection(const TPoints& points, std::int32_t dx, std::int32_t dy);
  void simplifyStroke(const TPoints& points);
  void setRangeStart(bool on);
  TPoints collectSelection() const;
  bool isAllSelected() const noexcept;
  std::int32_t getCurrentX() const noexcept { return current_ != nullptr ? current_->x : 0; }
  void setCurrentX(std::int32_t value);
  std::int32_t getCurrentStepY() const noexcept;
  void setCurrentStepY(std::int32_t value);
  void requestScroll();
  void computeFeedX();
  bool isPlaying() const noexcept { return cursor_ != nullptr; }
  void startPlayback();
  void stopPlayback();
  // The half width of the width lock in µm (0 for no lock).
  std::int32_t getHalfWidth() const noexcept;

  // Value model: the 1-based position of the current point (or of the
  // playback cursor); setting it picks the current point.
  float getMax() override { return static_cast<float>(countPoints()); }
  float getMin() override { return first_ != nullptr ? 1.0f : 0.0f; }
  float getValue() override;
  void setValue(float value) override;
  UIF::IUIFBitmapProvider* getBitmapProvider() override { return drawer_; }
  void notifyChanged() override;

  void onPatternLoaded(const SDDI::TCatalogEntryPtr& entry) override;
  void onSnapshot(const MSBI::TSewCombinationPtr& stitches) override;
  void onModelChanged() override { notifyChanged(); }
  void onTimeout(MSGI::CMsgTimer& message) override;

  // Draws the editor into the widget through the view.
  void draw(UIF::CUIFWidget* widget, CUICSewStitchView* view);

 private:
  void finish();
  void selectAll() noexcept;
  // Links a new point after the current one (after the first without one)
  // and makes it current.
  void link(CPoint* point) noexcept;
  void markFarthest(const TPoints& points, std::size_t start, std::size_t end) const;
  void flipSelection(bool reverse);

  std::int32_t feedStep_ = 1000;
  std::int32_t needleRange_ = 9000;
  std::int32_t maxStepY_ = 6000;
  std::int32_t gridX_ = 125;
  std::int32_t gridY_ = 125;
  CDrawer* drawer_ = nullptr;
  CModelXDistance* xDistance_ = nullptr;
  CModelYDistance* yDistance_ = nullptr;
  CTouchInput* touchInput_ = nullptr;
  CUICSewApp* application_;
  CPoint* first_ = nullptr;
  CPoint* current_ = nullptr;
  CPoint* rangeEnd_ = nullptr;
  CModelWidthLock* widthLock_ = nullptr;
  bool scrollRequest_ = false;
  CPoint* cursor_ = nullptr;
};

}  // namespace UICSew
