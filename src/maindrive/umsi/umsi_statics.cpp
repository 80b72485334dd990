#include "maindrive/umsi/umsi_statics.h"

#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"

namespace UMSI {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("UMSI", TCSI::eTraceWarning);
  return source;
}

void buildStatics() {
  (void)getTraceSource();
  CMsgUMSPositionSetMinWindowTime::buildPoolAndChannel();
  CMsgUMSPositionWindowReached::buildPoolAndChannel();
  CMsgUMSPositionRegisterWindow::buildPoolAndChannel();
  CMsgUMSDriveState::buildPoolAndChannel();
  CMsgUMSMoveToWindow::buildPoolAndChannel();
  CMsgUMSResult::buildPoolAndChannel();
  CMsgUMSPositionSetMaxSpeed::buildPoolAndChannel();
  CMsgUMSPositionAdjustWindowSize::buildPoolAndChannel();
  CMsgUMSOverCurrentControl::buildPoolAndChannel();
  CMsgUMSImmediatelyBeforeStart::buildPoolAndChannel();
  CMsgUMSImmediatelyBeforeStartOk::buildPoolAndChannel();
  CMsgUMSImmediatelyBeforeStartFailed::buildPoolAndChannel();
  CMsgUMSDisableStart::buildPoolAndChannel();
  CMsgUMSDisableStartResult::buildPoolAndChannel();
}

void registerMessages() {
  CMsgUMSPositionSetMinWindowTime::registerCreator();
  CMsgUMSPositionWindowReached::registerCreator();
  CMsgUMSPositionRegisterWindow::registerCreator();
  CMsgUMSDriveState::registerCreator();
  CMsgUMSMoveToWindow::registerCreator();
  CMsgUMSResult::registerCreator();
  CMsgUMSPositionSetMaxSpeed::registerCreator();
  CMsgUMSPositionAdjustWindowSize::registerCreator();
  CMsgUMSOverCurrentControl::registerCreator();
  CMsgUMSImmediatelyBeforeStart::registerCreator();
  CMsgUMSImmediatelyBeforeStartOk::registerCreator();
  CMsgUMSImmediatelyBeforeStartFailed::registerCreator();
  CMsgUMSDisableStart::registerCreator();
  CMsgUMSDisableStartResult::registerCreator();
}

}  // namespace UMSI
