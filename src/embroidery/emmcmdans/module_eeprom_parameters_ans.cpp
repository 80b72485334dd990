/*
 * Speaks the module's EEPROM protocol for the parameter list: "E" reads a parameter, "H" writes
 * one, and the last byte of the reply tells how it went. A reply does not name its parameter, so
 * decoding relies on the base's current parameter id, and the kind of that id (text, time or
 * offset) decides how the bytes are read. Values that were read and writes that were confirmed
 * both end as a parameter-changed message.
 */
#include "embroidery/emmcmdans/module_eeprom_parameters_ans.h"

#include <optional>

#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/drive_speed_strategy.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmdANS {
namespace {

bool isTextParameter(std::int32_t id) {
  return id == PARI::EBY_MODULE_BIOS_VERSION || id == PARI::EBY_MODULE_SERIAL_NUMBER ||
         id == PARI::EBY_MODULE_PRODUCTION_DATE || id == PARI::EBY_MODULE_APPLICATIONVERSION;
}

bool isTimeParameter(std::int32_t id) {
  return id == PARI::EBY_MODULE_TIME_POWER_ON || id == PARI::EBY_MODULE_TIME_WORKING;
}

bool isOffsetParameter(std::int32_t id) {
  return id == PARI::EBY_MODULE_CORRECTION_OFFSET_X || id == PARI::EBY_MODULE_CORRECTION_OFFSET_Y;
}

}  // namespace

// A lone 'O' confirms a write; data followed by 'O' answers a read. The data handed on is
// therefore never empty, which decodeReadReply needs for its front().
void CModuleEepromParameters::onReceiveData(EBYI::CMsgEBYReceiveData& message) {
  if (!isRequestPending()) return;
  const std::string& reply = message.getDataReceived();
  const char last = reply.empty() ? '\0' : reply.back();
  if (last == 'O') {
    if (reply.size() == 1) {
      confirmWrite();
    } else {
      decodeReadReply(reply.substr(0, reply.size() - 1));
    }
  } else if (last == 'N') {
    EMM::traceLine(TCSI::eTraceError, kNack);
  } else {
    EMM::traceLine(TCSI::eTraceError, kNoEnding);
  }
}

bool CModuleEepromParameters::loadParameterList() { return EMMCmd::loadConfiguration(*this); }

// The extra byte is the closing letter: 8 data bytes make a reply of 9.
void CModuleEepromParameters::sendReadRequest(const std::string& idBytes, std::uint32_t dataLength) {
  (void)EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send("E" + idBytes, static_cast<std::int32_t>(dataLength) + 1);
}

void CModuleEepromParameters::sendWriteRequest(const std::string& idBytes, std::int32_t value) {
  (void)EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send(
      "H" + idBytes + std::string(1, static_cast<char>(static_cast<std::uint8_t>(value & 0xFF))), 1);
}

void CModuleEepromParameters::sendWriteStringRequest(const std::string& idBytes, const std::string& value) {
  (void)EBYI::CMsgEBYSendData::CMsgEBYSendDataSender::send("H" + idBytes + value, 1);
}

void CModuleEepromParameters::decodeReadReply(const std::string& data) {
  const std::int32_t id = getCurrentParameterId();
  PARI::CVariant* value = nullptr;
  if (isOffsetParameter(id)) {
    // The signed cast restores negative offsets: 0xFD is -3, not 253.
    value = new PARI::CVariant(static_cast<std::int32_t>(static_cast<std::int8_t>(data.front())));
  } else if (isTextParameter(id)) {
    value = new PARI::CVariant(data);
  } else if (isTimeParameter(id)) {
    value = new PARI::CVariant(decodeLong32(data));
  } else {
    EMM::traceLine(TCSI::eTraceError, kUnknownRead);
    return;
  }
  (void)PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
  // Comes after the send, when the new time has been published.
  if (isTimeParameter(id)) computeStandbyTime();
}

// The confirmation carries no value, so the one last set for the parameter is looked up and
// published again. If none is known, nothing is sent.
void CModuleEepromParameters::confirmWrite() {
  const std::int32_t id = getCurrentParameterId();
  if (!isTextParameter(id) && !isTimeParameter(id)) {
    EMM::traceLine(TCSI::eTraceError, kUnknownWrite);
    return;
  }
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  const PARI::CVariant* const current = parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
  if (current == nullptr || current->isNull()) return;
  // Filled only once the checks have passed, so the early returns leave nothing to free. It is a
  // fresh copy because the current value belongs to the earlier parameter.
  PARI::CVariant* value = nullptr;
  if (isTextParameter(id)) {
    if (!current->isString()) return;
    value = new PARI::CVariant(current->getString());
  } else {
    const std::optional<std::int32_t> number = EMMCmd::CEmmParameterReader::getInstance().readWholeNumber(id);
    if (!number) return;
    value = new PARI::CVariant(*number);
  }
  (void)PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
}

}  // namespace EMMCmdANS
