#include "app/static_series.h"

#include <array>

#include "axes/ffxi/ffxi_statics.h"
#include "axes/ffyi/ffyi_statics.h"
#include "axes/ffyom2/ffyom2_trace.h"
#include "axes/nbci/nbci_statics.h"
#include "axes/npxi/npxi_statics.h"
#include "axes/npxom2/npxom2_statics.h"
#include "axes/pfpi/pfpi_statics.h"
#include "axes/pfpom2/pfpom2_statics.h"
#include "axes/ttai/ttai_statics.h"
#include "axes/ttang1/ttang1_statics.h"
#include "axes/ufyi/ufyi_statics.h"
#include "core/mmu/construction_record.h"
#include "core/msb/msb_statics.h"
#include "core/msbi/msbi_statics.h"
#include "core/msgi/msgi_statics.h"
#include "core/osswin32/global_allocation.h"
#include "designs/esp/esp_statics.h"
#include "designs/uepexp/uepexp_statics.h"
#include "embroidery/eby/eby_trace.h"
#include "embroidery/ebyi/ebyi_statics.h"
#include "embroidery/emm/emm_statics.h"
#include "emulator/pfe/pfe_statics.h"
#include "emulator/pfei/pfei_statics.h"
#include "hostlink/adx/adx_statics.h"
#include "hostlink/mgc/mgc_statics.h"
#include "hostlink/pac/pac_statics.h"
#include "hostlink/spdi/spdi_statics.h"
#include "hostlink/ucswin32/ucswin32_statics.h"
#include "io/iopi/iopi_statics.h"
#include "io/iopmgr/iopmgr_statics.h"
#include "io/pdu/pdu_statics.h"
#include "io/uhd/uhd_statics.h"
#include "machine/aodi/aodi_statics.h"
#include "machine/ccv/ccv_trace.h"
#include "machine/ccvi/ccvi_statics.h"
#include "machine/kici/kici_statics.h"
#include "machine/kics/kics_statics.h"
#include "machine/mac/mac_trace.h"
#include "machine/maci/mode_msgs.h"
#include "machine/miei/miei_statics.h"
#include "machine/mies/mies_statics.h"
#include "machine/pdci/pdci_statics.h"
#include "machine/wfci/wfci_statics.h"
#include "maindrive/ums/ums_trace.h"
#include "maindrive/umsi/umsi_statics.h"
#include "parameters/pari/pari_statics.h"
#include "scripts/cmdi/cmdi_statics.h"
#include "scripts/csi/csi_statics.h"
#include "scripts/srci/srci_statics.h"
#include "sensors/lmsfum/lmsfum_trace.h"
#include "sensors/lmsi/lmsi_statics.h"
#include "sensors/ltoom3/ltoom3_trace.h"
#include "sensors/mssi/mssi_statics.h"
#include "sensors/mssom2/mssom2_statics.h"
#include "sensors/pdoom2/power_down_observer.h"
#include "sensors/pfrsorel2/pfrsorel2_trace.h"
#include "sensors/utofum/upper_thread_observer.h"
#include "sensors/utoi/uto_messages.h"
#include "serialization/seri/seri_statics.h"
#include "sewing/controller/swc/swc_statics.h"
#include "sewing/controller/swci/swci_statics.h"
#include "shaftcontrol/usc/usc_trace.h"
#include "shaftcontrol/usci/usci_statics.h"
#include "shaftcontrol/ussi/ussi_statics.h"
#include "shaftcontrol/ussom2/ussom2_statics.h"
#include "stitchprogram/model/rez/rez_statics.h"
#include "storage/fsawin32/fsawin32_statics.h"
#include "storage/pcc/pcc_statics.h"
#include "storage/pla/pla_statics.h"
#include "storage/sdd/sdd_statics.h"
#include "storage/sddi/sddi_statics.h"
#include "storage/sddwin32/sddwin32_statics.h"
#include "system/exm/exm_statics.h"
#include "system/exmi/exmi_statics.h"
#include "regulator/asl/asl_statics.h"
#include "regulator/asli/asli_statics.h"
#include "system/sym/sym_statics.h"
#include "system/tcs/tcs_statics.h"
#include "system/tcsi/tcsi_statics.h"
#include "system/twd/twd_statics.h"
#include "ui/embroidery/uiceby/uiceby_statics.h"
#include "ui/service/uicsrc/uicsrc_statics.h"
#include "ui/framework/uici/uici_statics.h"
#include "ui/framework/uif/uif_statics.h"
#include "ui/framework/uuii/uuii_statics.h"
#include "ui/framework/uuiwin32/uuiwin32_trace.h"
#include "ui/main/uicmirel1/uicmirel1_trace.h"
#include "ui/sewing/uicsew/uicsew_statics.h"
#include "ui/util/uicutil/uicutil_statics.h"
#include "update/auc/auc_statics.h"
#include "machine/vfm/key_code_handler.h"

namespace VYX {
namespace {

// Package after package, by package code. A package that comes adds its
// function at its place here.
constexpr std::array<TBuildStatics, 86> kFirstSeries = {
    &ADX::buildStatics,      &AODI::buildStatics,     &ASL::buildStatics,      &ASLI::buildStatics,     &AUC::buildStatics,     &CCV::buildStatics,      &CCVI::buildStatics,     &CMDI::buildStatics,   &CSI::buildStatics,      &EBY::buildStatics,      &EBYI::buildStatics,     &EMM::buildStatics,      &ESP::buildStatics,      &EXM::buildStatics,
    &EXMI::buildStatics,     &FFXI::buildStatics,     &FFYI::buildStatics,     &FFYOM2::buildStatics,   &FSAWin32::buildStatics, &IOPI::buildStatics,   &IOPMgr::buildStatics,
    &KICI::buildStatics,     &KICS::buildStatics,
    &LMSFum::buildStatics,   &LMSI::buildStatics,     &LTOOM3::buildStatics,   &MAC::buildStatics,      &MACI::buildStatics,
    &MGC::buildStatics,      &MIEI::buildStatics,     &MIES::buildStatics,      &MSB::buildStatics,      &MSBI::buildStatics,   &MSGI::buildStatics,     &MSSI::buildStatics,     &MSSOM2::buildStatics,   &NBCI::buildStatics,     &NPXI::buildStatics,     &NPXOM2::buildStatics,   &PAC::buildStatics,      &PARI::buildStatics,
    &PCC::buildStatics,      &PDCI::buildStatics,     &PDOOM2::buildStatics,   &PDU::buildStatics,    &PFE::buildStatics,      &PFEI::buildStatics,     &PFPI::buildStatics,     &PFPOM2::buildStatics,   &PFRSorel2::buildStatics,
    &PLA::buildStatics,      &REZ::buildStatics,    &SDD::buildStatics,      &SDDI::buildStatics,
    &SDDWin32::buildStatics, &SERI::buildStatics,   &SPDI::buildStatics,     &SRCI::buildStatics,     &SWC::buildStatics,
    &SWCI::buildStatics,     &SYM::buildStatics,    &TCS::buildStatics,      &TCSI::buildStatics,     &TTAI::buildStatics,     &TTANG1::buildStatics,
    &UCSWin32::buildStatics, &UEPExp::buildStatics,   &UFYI::buildStatics,     &UHD::buildStatics,      &UICI::buildStatics,     &UICMirel1::buildStatics, &UICSew::buildStatics,  &UICUtil::buildStatics,  &UIF::buildStatics,
    &UMS::buildStatics,      &UMSI::buildStatics,     &USC::buildStatics,      &USCI::buildStatics,     &USSI::buildStatics,     &USSOM2::buildStatics,   &UTOFum::buildStatics,   &UTOI::buildStatics,
    &UUII::buildStatics,     &UUIWin32::buildStatics,
    &VFM::buildStatics,      &WFCI::buildStatics,
};

// What must come after every package of the first series.
constexpr std::array<TBuildStatics, 6> kSecondSeries = {
    &EXMI::buildLateStatics,
    &MSBI::buildLateStatics,
    &TWD::buildStatics,
    &UICEby::buildStatics,
    &UICSrc::buildStatics,
    &UICI::buildLateStatics,
};

// Written once, by the one initialiser below, before `main`; constant-
// initialised so that it is there whenever that initialiser runs.
constinit SStaticSeriesFigures gFigures{};

struct CStaticSeries {
  CStaticSeries() {
    gFigures.bytesBefore = OSSWin32::getBytesInUse();
    gFigures.firstEntry = MMU::getConstructionCount();
    for (const TBuildStatics build : kFirstSeries) build();
    for (const TBuildStatics build : kSecondSeries) build();
    gFigures.endEntry = MMU::getConstructionCount();
    gFigures.bytesAfter = OSSWin32::getBytesInUse();
    gFigures.ran = true;
  }
};

// The first of the program's own initialisers: the series relies only on
// what is constant-initialised (the counted allocation, the construction
// record, the OS services' hooks) and on first-use accessors.
CStaticSeries gStaticSeries __attribute__((init_priority(101)));

}  // namespace

std::span<const TBuildStatics> getFirstStaticSeries() noexcept { return kFirstSeries; }
std::span<const TBuildStatics> getSecondStaticSeries() noexcept { return kSecondSeries; }
const SStaticSeriesFigures& getStaticSeriesFigures() noexcept { return gFigures; }

}  // namespace VYX

// Referenced by the linker option of the application library, so that the
// series is in every program that links it even when nothing calls into
// this file.
extern "C" void vyxStaticSeriesLinked() {}
