#include "maindrive/umsi/drive_command_msgs.h"

#include "maindrive/umsi/umsi_attributes.h"

namespace UMSI {

void CMsgUMSMoveToWindow::describe(SERI::ISerContext& context) {
  addMandatory(context, "WindowName", &WindowName);
  addMandatory(context, "SoftStop", &SoftStop);
  addMandatory(context, "Direction", &Direction);
  addMandatory(context, "Rotations", &Rotations);
  addMandatory(context, "Speed", &Speed);
}

void CMsgUMSMoveToWindow::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSMoveToWindowReceiver&>(receiver).onCMsgUMSMoveToWindow(*this);
}

void CMsgUMSResult::describe(SERI::ISerContext& context) {
  addMandatory(context, "Id", &Id);
  addMandatory(context, "State", &State);
  addMandatory(context, "Left", &Left);
  addMandatory(context, "Reason", &Reason);
}

void CMsgUMSResult::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSResultReceiver&>(receiver).onCMsgUMSResult(*this);
}

void CMsgUMSPositionSetMaxSpeed::describe(SERI::ISerContext& context) {
  addMandatory(context, "WindowName", &WindowName);
  addMandatory(context, "SpeedRpm", &SpeedRpm);
  addUseBrake(context, &UseBrake);
}

void CMsgUMSPositionSetMaxSpeed::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSPositionSetMaxSpeedReceiver&>(receiver).onCMsgUMSPositionSetMaxSpeed(*this);
}

void CMsgUMSPositionAdjustWindowSize::describe(SERI::ISerContext& context) {
  addMandatory(context, "WindowName", &WindowName);
  addMandatory(context, "Start", &Start);
  addMandatory(context, "Stop", &Stop);
}

void CMsgUMSPositionAdjustWindowSize::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSPositionAdjustWindowSizeReceiver&>(receiver).onCMsgUMSPositionAdjustWindowSize(*this);
}

void CMsgUMSOverCurrentControl::describe(SERI::ISerContext& context) {
  addMandatory(context, "Start", &Start);
}

void CMsgUMSOverCurrentControl::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSOverCurrentControlReceiver&>(receiver).onCMsgUMSOverCurrentControl(*this);
}

}  // namespace UMSI
