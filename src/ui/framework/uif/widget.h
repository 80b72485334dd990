// The base of every widget of the machine screen: a kit thing that draws
// itself from a presentation model and from one visual aspect per widget
// state, and that answers touches, timers, gestures, show and hide by running
// lists of actions.
//
// State. Without a model a widget is in state 0 and never drawn. Else its
// state is (pressed ? 4 : selected ? 2 : 0) + (enabled ? 0 : 1). A disabled
// state without an aspect of its own derives one from the enabled look (no
// fill for state 1, bitmaps greyed, the raised button flat) the first time
// it is asked for.
//
// Visibility has two layers: shown on screen (the kit's status bit 0x0001,
// between show and hide) and visible by model. A shown widget that its model
// hides keeps its place in the tree with collapsed rectangles and gets them
// back when the model shows it again; its hide and show actions run then as
// well as on the kit's hide and show. They run in pairs, a hide only after a
// show, and follow whether the widget counts as shown: by default whether
// it is visible; a card deck counts as shown by its own model alone, so an
// empty card that takes its room away neither hides nor shows it again.
//
// Flash. With a change flash time, a model change makes the widget look
// pressed for that long (kit timer 140), so the user sees what changed.
//
// Redraws are batched: model changes, bitmap frames and timers add the
// widget's clip rectangle to one process-wide dirty area, which the screen
// window thread draws once per batch of messages (`flushRedraw`). Only an
// immediate invalidation (the press feedback of a clickable) draws at once,
// and even that joins the dirty area when one is pending.
//
// Ownership: every action list and the aspect list hold one reference per
// entry; the kit owns the widget (its parent deletes it). An action may
// change the list it runs from: each run walks a copy that holds its own
// reference on every entry.
//
// Threads: the screen window thread only; nothing here is locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/visual_aspect.h"

namespace UIF {

class CUIFStyleSet;
class IUIFNumericValueProvider;
class IUIFTextProvider;

class CUIFWidget : public peg::PegThing, public CUIFModelCB, public IUIFBitmapCB {
 public:
  // The kit's type byte of a widget ('P'), by which other code tells a
  // widget among the kit's things.
  static constexpr std::uint8_t kWidgetType = 80;
  // The kit timer of the change flash.
  static constexpr std::uint16_t kFlashTimer = 140;
  // The kit message whose handling destroys the widget.
  static constexpr std::uint16_t kDestroyMessage = 0x4000;
  // The signal mask's click signal; the screen window shows a hand cursor
  // over a thing that has it, or whose ancestor has it.
  static constexpr std::uint16_t kClickSignal = 0x0100;

  // Widget kinds, by which the style groups are keyed.
  enum EKind : std::int32_t {
    eKindPanel = 0,
    eKindCardDeck = 1,
    eKindBarGraph = 2,
    eKindValueButton = 3,
    eKindActionButton = 4,
    eKindList = 5,
  };

  // Runs an action every period from a kit timer of its own (141), with
  // source null. The counts are ticks of 50 ms; period 0 runs it once.
  class CActionTimed : public IUIFActionCB, public peg::PegThing {
   public:
    static constexpr std::uint16_t kTimer = 141;
    // A missing action is an assertion failure. Initial count = initialMs /
    // 50, at least 1; period count = periodMs / 50.
    CActionTimed(std::int32_t initialMs, std::int32_t periodMs, IUIFActionCB* action);
    ~CActionTimed() override;

    // Starts the timer.
    void execute(peg::PegThing* source) override;
    int message(const peg::PegMessage& m) override;
    void stop();

    std::int32_t getInitialCount() const noexcept { return initial_; }
    std::int32_t getPeriodCount() const noexcept { return period_; }

   private:
    std::int32_t initial_;
    std::int32_t period_;
    MMU::CRcPtr<IUIFActionCB> action_;
  };

  class CActionStopTimed : public IUIFActionCB {
   public:
    explicit CActionStopTimed(CUIFWidget* widget) : widget_(widget) {}
    void execute(peg::PegThing* source) override;

   private:
    CUIFWidget* widget_;
  };

  class CActionFreeResources : public IUIFActionCB {
   public:
    CActionFreeResources(CUIFWidget* widget, std::int32_t level) : widget_(widget), level_(level) {}
    void execute(peg::PegThing* source) override;

   private:
    CUIFWidget* widget_;
    std::int32_t level_;
  };

  // Pushes a kit message of its type with the source as target.
  class CActionSendPEGMessage : public IUIFActionCB {
   public:
    explicit CActionSendPEGMessage(std::uint16_t type) : type_(type) {}
    void execute(peg::PegThing* source) override;

   private:
    std::uint16_t type_;
  };

  // At (x, y) of the parent's client area, width x height, type byte 80.
  CUIFWidget(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
             std::uint32_t style);
  // Id 0, kit style 1, no rectangle and no type byte.
  CUIFWidget();
  ~CUIFWidget() override;

  // The kit's handler; it hands every message to `handleMessage`.
  int message(const peg::PegMessage& m) final { return handleMessage(m); }
  void draw() override;
  virtual int handleMessage(const peg::PegMessage& m);

  // Replaces the aspect of the same state; null is ignored.
  virtual void addVisualAspect(CUIFVisualAspect* aspect);
  // Queues the message whose handling destroys the widget.
  virtual void postDestroy();
  virtual void drawBitmap(peg::PegThing* thing, CUIFBitmapDescriptor* descriptor, IUIFBitmapProvider* provider,
                          const peg::PegRect& area, peg::PegRect* remaining);
  // 0: refresh the own aspects' bitmaps; 1: the children's first, then as 0;
  // 2: unload every streamed image.
  virtual void freeResources(std::int32_t level);
  virtual std::int32_t getState();
  virtual const char* getHelpPage();
  virtual CUIFPresentationModel* getModel() = 0;
  virtual std::int32_t getKind() = 0;
  virtual bool isPressed();
  virtual bool isEnabled();
  virtual bool isEmpty();
  virtual bool isTransparent();
  virtual bool isSelected();
  virtual bool isVisible();
  // Stored only; takes effect at the next `updateRect`.
  virtual void setPosition(const peg::PegPoint& position);
  virtual void removeAction(IUIFActionCB* action);
  virtual void removeGestureAction(IUIFActionGestureCB* action);
  virtual void removeHideAction(IUIFActionCB* action);
  virtual void removePosAction(IUIFActionPosCB* action);
  virtual void removeClickPosAction(IUIFActionPosCB* action);
  virtual void removeMovePosAction(IUIFActionPosCB* action);
  virtual void removeShowAction(IUIFActionCB* action);
  using peg::PegThing::invalidate;
  virtual void invalidate(bool immediate);
  virtual void drawOverBackground() {}
  virtual void drawContent();
  virtual void drawOverlay() {}
  virtual void drawBackground();
  // The rectangles from the stored position and size, in the parent's
  // client area.
  virtual void updateRect();

  void onModelChanged() override;
  void onBitmapChanged(IUIFBitmapProvider* provider) override;
  bool wantsDecoration(IUIFBitmapProvider* provider) override;

  // Each takes a reference and appends; null and an entry already in the
  // list are ignored.
  void addAction(IUIFActionCB* action);
  void addGestureAction(IUIFActionGestureCB* action);
  void addHideAction(IUIFActionCB* action);
  void addShowAction(IUIFActionCB* action);
  void addPosAction(IUIFActionPosCB* action);
  void addClickPosAction(IUIFActionPosCB* action);
  void addMovePosAction(IUIFActionPosCB* action);
  // Wrap the action in a new position action, to the press (click)
  // position actions, without a test for duplicates.
  void addActionAsPressPosAction(IUIFActionCB* action);
  void addActionAsPosAction(IUIFActionCB* action);
  // The click actions, with the widget as source.
  void runActions();

  // The actions every press of a clickable runs, process-wide.
  static void addGlobalAction(IUIFActionCB* action);
  static void removeGlobalAction(IUIFActionCB* action);
  static void runGlobalActions(peg::PegThing* source);

  CUIFVisualAspect* findVisualAspect(std::int32_t state);
  // The aspect of the state, derived or made empty when missing.
  CUIFVisualAspect* getVisualAspect(std::int32_t state);
  CUIFVisualAspect* currentVisualAspect();
  // For every aspect, the label (value) text's provider, the descriptor made
  // when missing.
  void setLabelTextAll(IUIFTextProvider* provider);
  void setValueTextAll(IUIFTextProvider* provider);

  // Stops and lets go of the current timed action and answers a new one.
  CActionTimed* startTimedAction(std::int32_t initialMs, std::int32_t periodMs, IUIFActionCB* action);
  void stopTimedAction();
  CActionTimed* getTimedAction() const noexcept { return timedAction_.get(); }
  CActionStopTimed* createStopTimedAction();
  CActionFreeResources* createFreeResourcesAction(std::int32_t level);

  void setChangeFlashTime(std::int32_t ms);
  std::int32_t getChangeFlashTime() const noexcept { return changeFlashTime_; }
  void setHelpPage(const char* name) noexcept { helpPage_ = name; }
  void setStyleName(const char* name) noexcept { styleName_ = name; }
  const char* getStyleName() const noexcept { return styleName_; }
  void setValueFloat(float value) noexcept { value_ = value; }
  void setValueInt(std::int32_t value) noexcept { value_ = static_cast<float>(value); }
  float getValueFloat() const noexcept { return value_; }
  std::uint16_t getWidth() const noexcept { return width_; }
  std::uint16_t getHeight() const noexcept { return height_; }
  void setWidth(std::uint16_t width) noexcept { width_ = width; }
  void setHeight(std::uint16_t height) noexcept { height_ = height; }
  const peg::PegPoint& getPosition() const noexcept { return position_; }
  void setSnapshotBitmap(peg::PegBitmap* bitmap) noexcept { snapshotBitmap_ = bitmap; }
  peg::PegBitmap* getSnapshotBitmap() const noexcept { return snapshotBitmap_; }
  // The kit's signal mask.
  std::uint16_t getFlags() const noexcept { return signals(); }
  void setFlags(std::uint16_t mask) noexcept { setSignals(mask); }
  bool isHiddenByModel() const noexcept { return hiddenByModel_; }

  // The fill of the nearest widget ancestor whose current aspect has a
  // valid one; the search ends at the first ancestor that is no widget.
  CUIFColor getInheritedFillColor();
  // Whether a sibling in front of the widget overlaps it.
  bool isOverlapped();
  // Shown, or the presentation manager itself or below it.
  bool isInPresentation();
  // Moves the widget to the middle of the thing's client area.
  void centerIn(peg::PegThing* thing);
  // Opens the help page over the widget in an HTML panel of its own, inset
  // by 3 pixels unless the widget is drawn flat (draw mode 0 or 1).
  void showHelpPanel(const char* page);
  // A press at the client area's top-left at once and its release queued,
  // when the widget is shown and its model visible and enabled.
  void click();

  void drawTextDescriptor(CUIFTextDescriptor* descriptor, IUIFTextProvider* textProvider,
                          IUIFNumericValueProvider* numericProvider, const peg::PegRect& area,
                          peg::PegRect* remaining);
  void drawText(const peg::PegPoint& point, const char* text, const peg::PegColor& color, const peg::PegFont* font);
  void drawEllipse(const peg::PegRect& rect, const peg::PegColor& color, std::int32_t width);

  // The style set every widget applies before it draws; null for none.
  static void setDrawHook(CUIFStyleSet* styles) noexcept;
  static CUIFStyleSet* getDrawHook() noexcept;
  // Adds to the dirty area; an empty rectangle is ignored.
  static void addDirtyRect(const peg::PegRect& rect);
  // Draws the dirty area, when one is pending.
  static void flushRedraw();
  static void invalidateScreen(const peg::PegRect& rect);

 protected:
  // R shrunk by a pixel on each side, never turned inside out.
  static peg::PegRect shrunkByOne(const peg::PegRect& r);
  // The frame of draw mode 7: corners cut by two pixels.
  static void cutCornerLines(peg::PegThing& thing, const peg::PegRect& r, const peg::PegColor& color);
  // The press (click) position actions, with the widget.
  void runPressPosActions(const CUIFActionPos& position) { runPosList(pressPosActions_, position); }
  // Whether the widget's show actions are due while it is on screen (its
  // hide actions once that ends).
  virtual bool countsAsShown() { return isVisible(); }
  void runClickPosActions(const CUIFActionPos& position) { runPosList(clickPosActions_, position); }

 private:
  template <class T>
  static void addTo(std::vector<MMU::CRcPtr<T>>& list, T* entry);
  template <class T>
  static void removeFrom(std::vector<MMU::CRcPtr<T>>& list, T* entry);
  void runList(const std::vector<MMU::CRcPtr<IUIFActionCB>>& list);
  void runPosList(const std::vector<MMU::CRcPtr<IUIFActionPosCB>>& list, const CUIFActionPos& position);
  void handleGesture(const peg::PegMessage& m);
  void collapse();
  void killFlash();
  // The show or the hide actions run when whether the widget counts as
  // shown changed while it is on screen.
  void followShownByModel();

  std::int32_t changeFlashTime_ = 0;
  std::uint16_t height_ = 0;
  const char* helpPage_ = nullptr;
  bool hiddenByModel_ = false;
  // The show actions ran and the hide actions are owed.
  bool showActionsRan_ = false;
  peg::PegBitmap* snapshotBitmap_ = nullptr;
  peg::PegPoint position_;
  float value_ = 0.0f;
  const char* styleName_ = nullptr;
  std::uint16_t width_ = 0;
  std::vector<MMU::CRcPtr<IUIFActionCB>> clickActions_;
  std::vector<MMU::CRcPtr<IUIFActionGestureCB>> gestureActions_;
  std::vector<MMU::CRcPtr<IUIFActionCB>> hideActions_;
  std::vector<MMU::CRcPtr<IUIFActionPosCB>> pressPosActions_;
  std::vector<MMU::CRcPtr<IUIFActionPosCB>> clickPosActions_;
  std::vector<MMU::CRcPtr<IUIFActionPosCB>> movePosActions_;
  std::vector<MMU::CRcPtr<IUIFActionCB>> showActions_;
  MMU::CRcPtr<CActionTimed> timedAction_;
  std::vector<MMU::CRcPtr<CUIFVisualAspect>> aspects_;
};

}  // namespace UIF
