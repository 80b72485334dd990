#include "embroidery/emmcmd/module_eeprom_parameters.h"

#include <atomic>

#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmd {
namespace {
std::atomic<IModuleEepromParameters*> gList{nullptr};
}

void CEepromParameter::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> id("Id", &Id);
  context.addSimple(id);
  SERI::CSimpleAttribute<std::string> type("Type", &Type);
  context.addSimple(type);
  SERI::CSimpleAttribute<std::uint32_t> length("DataLength", &DataLength);
  context.addSimple(length);
}

IModuleEepromParameters::~IModuleEepromParameters() {
  for (auto& entry : parameters_) delete entry.second;
}

void IModuleEepromParameters::setInstance(IModuleEepromParameters* list) {
  constexpr const char* kSource = "emmcmd/defaultconfig/imoduleeepromparameters";
  TCSI::assertThat(list != nullptr, kSource);
  IModuleEepromParameters* expected = nullptr;
  TCSI::assertThat(gList.compare_exchange_strong(expected, list), kSource);
}

IModuleEepromParameters* IModuleEepromParameters::getInstance() noexcept { return gList.load(); }

void IModuleEepromParameters::destroyInstance() { delete gList.exchange(nullptr); }

void IModuleEepromParameters::describe(SERI::ISerContext& context) {
  SERI::CComplexMap<std::string, CEepromParameter> map("EepromParameters", &parameters_, this);
  context.addCollection(map);
}

SERI::IComplexType* IModuleEepromParameters::create(const std::string& className) {
  if (className == CEepromParameter::kClassName) return new CEepromParameter();
  EMM::traceLine(TCSI::eTraceError, std::string(kClassName) + ": no parameter entry of the class " + className);
  return nullptr;
}

void IModuleEepromParameters::addParameter(const std::string& name, CEepromParameter* parameter) {
  CEepromParameter*& slot = parameters_[name];
  if (slot != parameter) delete slot;
  slot = parameter;
}

const CEepromParameter* IModuleEepromParameters::request(const std::string& name) {
  const auto found = parameters_.find(name);
  if (found == parameters_.end() || found->second == nullptr) return nullptr;
  currentParameterId_ = PARI::CParamInfo::getIdByName(name);
  return found->second;
}

bool IModuleEepromParameters::readParameter(const std::string& name) {
  const CEepromParameter* const entry = request(name);
  if (entry == nullptr) return false;
  sendReadRequest(encodeIdByte(entry->getId()), entry->getDataLength());
  return true;
}

bool IModuleEepromParameters::writeParameter(const std::string& name, std::int32_t value) {
  const CEepromParameter* const entry = request(name);
  if (entry == nullptr) return false;
  sendWriteRequest(encodeIdByte(entry->getId()), value);
  return true;
}

bool IModuleEepromParameters::isPersistenceAvailable() const {
  return PLAI::IPersistenceMGR::getInstance() != nullptr;
}

std::int32_t IModuleEepromParameters::decodeLong32(const std::string& bytes) const {
  if (bytes.size() < 4) {
    EMM::traceLine(TCSI::eTraceError, "decodeLong32: " + std::to_string(bytes.size()) + " bytes, 4 expected");
    return 0;
  }
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
  return static_cast<std::int32_t>(value);
}

void IModuleEepromParameters::computeStandbyTime() {
  const CEmmParameterReader& reader = CEmmParameterReader::getInstance();
  std::int32_t standby = reader.readWholeNumber(PARI::EBY_MODULE_TIME_POWER_ON).value_or(0);
  if (const std::optional<std::int32_t> working = reader.readWholeNumber(PARI::EBY_MODULE_TIME_WORKING)) {
    standby = static_cast<std::int32_t>(static_cast<std::uint32_t>(standby) - static_cast<std::uint32_t>(*working));
  }
  (void)PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::EBY_MODULE_TIME_STANDBY, new PARI::CVariant(standby))));
}

std::string IModuleEepromParameters::encodeIdByte(std::int32_t id) {
  return std::string(1, static_cast<char>(static_cast<std::uint8_t>(id & 0xFF)));
}

}  // namespace EMMCmd
