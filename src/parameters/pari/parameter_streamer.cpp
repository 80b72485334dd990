#include "parameters/pari/pari_trace.h"
#include "parameters/pari/parameter.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"

namespace PARI {
namespace {

// The compact names, in the order they are streamed, with the slot of each.
struct CCompactName {
  const char* name;
  std::size_t slot;
};

}  // namespace

SERI::IOutputStreamer& CParameter::CStreamer::write(SERI::IOutputStreamer& streamer) {
  const CParameter* parameter = target_ != nullptr ? target_->get() : nullptr;
  staged_.fill(nullptr);
  // No parameter is written as one with no id and no values.
  id_ = kNoHandle;
  if (parameter != nullptr) {
    id_ = parameter->id_;
    for (std::size_t slot = 0; slot < eSlotCount; ++slot) {
      staged_[slot] = CVariant::fromHandle(parameter->values_[slot]);
    }
  }
  describe(streamer.getContext());
  streamer.releaseContext();
  staged_.fill(nullptr);
  return streamer;
}

SERI::IInputStreamer& CParameter::CStreamer::read(SERI::IInputStreamer& streamer) {
  createTarget();
  describe(streamer.getContext());
  streamer.releaseContext();
  // Whatever was read goes to the parameter, also after a failure: nothing
  // made here is left behind.
  (*target_)->adoptStreamed(id_, staged_);
  staged_.fill(nullptr);
  return streamer;
}

void CParameter::CStreamer::createTarget() {
  TCSI::assertThat(target_ != nullptr, kAssertSource);
  *target_ = CParameter::init();
  staged_.fill(nullptr);
  id_ = 0;
}

void CParameter::CStreamer::describe(SERI::ISerContext& context) {
  switch (context.getFormat()) {
    case 1: describeCompact(context, true); break;
    case 2: describeCompact(context, false); break;
    default: describeGeneric(context); break;
  }
}

void CParameter::CStreamer::describeCompact(SERI::ISerContext& context, bool reading) {
  static constexpr CCompactName kNames[] = {
      {"Min", eSlotMin}, {"Max", eSlotMax}, {"Def", eSlotDefault}, {"Usr", eSlotUser}, {"Tmp", eSlotTemp}};
  SERI::CSimpleAttribute<std::uint16_t> id("ID", &id_);
  context.addSimple(id);
  const std::int32_t type = CParamInfo::getType(id_);
  if (!reading) {
    // The compact form names no value type: its reader takes every value as
    // the catalogue's type. So a value of another type (one the byte stream
    // carried in) is written as the catalogue's type where bool, long and
    // float convert, and left out where nothing could read it back.
    for (const CCompactName& name : kNames) {
      const CVariant* value = staged_[name.slot];
      if (value == nullptr || value->isNull()) continue;
      const TVariantPtr shown(value->convertedTo(type));
      if (!shown.isNull()) {
        shown->describeValue(context, name.name);
      } else if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) {
        TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
            ->writeCString("CParameter::CStreamer: the ")
            .writeCString(name.name)
            .writeCString(" value of id ")
            .writeLong(id_)
            .writeCString(" is not of the catalogue's type and is not written");
      }
    }
    return;
  }
  if (type == eVariantNull && TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
        ->writeCString("CParameter::CStreamer: id ")
        .writeLong(id_)
        .writeCString(" is not in the catalogue; its values carry no data");
  }
  for (const CCompactName& name : kNames) {
    if (!context.containsAttribute(name.name)) continue;
    staged_[name.slot] = new CVariant(static_cast<EVariantType>(type));
    staged_[name.slot]->describeValue(context, name.name);
  }
}

void CParameter::CStreamer::describeGeneric(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint16_t> id("PARAM_ID", &id_);
  context.addSimple(id);
  CVariant::CStreamer minimum(&staged_[eSlotMin]);
  SERI::CComplexAttribute minimumAttribute("MIN_VALUE", &minimum);
  context.addComplex(minimumAttribute);
  CVariant::CStreamer value(&staged_[eSlotDefault]);
  SERI::CComplexAttribute valueAttribute("VALUE", &value);
  context.addComplex(valueAttribute);
  CVariant::CStreamer maximum(&staged_[eSlotMax]);
  SERI::CComplexAttribute maximumAttribute("MAX_VALUE", &maximum);
  context.addComplex(maximumAttribute);
}

}  // namespace PARI
