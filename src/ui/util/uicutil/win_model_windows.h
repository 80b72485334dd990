// The bases of the windows that open and close by themselves as a model of
// the UI utilities changes: the bobbin-winder speed window, the maintenance
// reminder, the exception window and the violated-conditions window. The
// generated windows derive from them and add only their widget tree.
//
// A base observes its model from construction to destruction (holding one
// reference). On each notification it decides whether its window should be
// on the screen: show builds a new widget tree, wraps it in a dialog and
// attaches it to the screen's root window (the maintenance reminder runs
// modally over the whole screen instead); close lets the tree remove
// itself, which ends the dialog and uncovers what it hid.
//
// Threads: the screen window thread, where the models notify.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/value_model.h"

namespace peg {
class PegThing;
}
namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

class CUIModelBobbinWinderSpeed;
class CUIModelExceptions;
class CUIModelMaintenance;
class CUIModelViolatedConditions;
class CUITraceLog;

// What the four bases share: the shown flag, the open tree and the observed
// model.
class IUIWinModelWindow : public UICI::IUIWinAdapter, public UIF::CUIFModelCB {
 public:
  ~IUIWinModelWindow() override;

  void close() override;
  // Closes the window and deletes its tree at once, not through the screen's
  // messages: for the end of the UI, after which the screen handles none.
  void closeNow();
  // The window's widget tree, made anew for each showing.
  virtual UIF::CUIFWidget* createWidgets() = 0;
  // Beeps and puts a new tree over the root unless the window is shown.
  void show(peg::PegThing* root);

  bool isShown() const noexcept { return shown_; }

 protected:
  // A null model is an assertion failure; a modal window runs its dialog
  // until its tree goes.
  IUIWinModelWindow(UIF::CUIFValueModel* model, bool modal, const char* sourcePath);
  // Shows over the screen's root window.
  void showOnScreen();
  // Shows when wanted and not shown, closes when shown and not wanted; a
  // change while shown and still wanted leaves the window as it is.
  void follow(bool wanted);

 private:
  const bool modal_;
  bool shown_ = false;
  UIF::CUIFWidget* content_ = nullptr;
  UIF::CUIFValueModel* const model_;
};

// Shown while the bobbin winder runs; rebuilt at every notification that
// finds it still running, so that its widgets show the new values.
class IUIWinBobbinWinderSpeed : public IUIWinModelWindow {
 public:
  explicit IUIWinBobbinWinderSpeed(CUIModelBobbinWinderSpeed* model);
  // The model's adapter for the parameter.
  UICI::CUIParamAdapter* getParameter(std::int32_t id) override;
  void onModelChanged() override;

 private:
  CUIModelBobbinWinderSpeed* const model_;
};

// Shown modally while a reminder is due.
class IUIWinMaintenance : public IUIWinModelWindow {
 public:
  explicit IUIWinMaintenance(CUIModelMaintenance* model);
  void onModelChanged() override;
  CUIModelMaintenance* getModel() const noexcept { return model_; }

 private:
  CUIModelMaintenance* const model_;
};

// Shown while the model lists exceptions; keeps the trace log that the
// window offers as a snapshot.
class IUIWinExceptions : public IUIWinModelWindow {
 public:
  explicit IUIWinExceptions(CUIModelExceptions* model);
  ~IUIWinExceptions() override;
  void onModelChanged() override;
  CUIModelExceptions* getModelExceptions() const noexcept { return model_; }
  CUITraceLog* getTraceLog() const noexcept { return traceLog_; }

 private:
  CUIModelExceptions* const model_;
  CUITraceLog* traceLog_;
};

// Shown while the model lists violated conditions; attached, not modal.
class IUIWinViolatedConditions : public IUIWinModelWindow {
 public:
  explicit IUIWinViolatedConditions(CUIModelViolatedConditions* model);
  void onModelChanged() override;
  CUIModelViolatedConditions* getModelViolatedConditions() const noexcept { return model_; }

 private:
  CUIModelViolatedConditions* const model_;
};

}  // namespace UICUtil
