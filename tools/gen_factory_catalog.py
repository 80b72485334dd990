#!/usr/bin/env python3
"""Writes the factory's class catalog import
(factory/EmulatorOrvanelTavi_V33.20.31_1.xml) in the compact XML form the
storage handler merges into its stored catalog, or, with --table, the catalog
table of factory/README.md.

An entry, once in a data root, never changes there (the merge keeps stored
entries whole): a class id, archive or import name chosen here is final; a
fix needs a new class. Class ids are unique over the whole catalog and never
given to another name: a block of 100 per subsystem, never 1 (the catalog's
own) nor 1032 (the EEPROM service objects).

Archives:
- "MachineConfig.oba": configuration the machine only reads;
- "UserSettings.oba": what the machine writes (parameter sets, the property
  streams, counters), the settings file that a backup copies;
- "SewStitches.oba" and "EbyDesigns.oba": the stitch patterns, the designs
  and their folder lists;
- the archives of the first classes ("Emulator.oba", "SwcConfiguration.oba",
  "SwcParameters.oba") keep their names.

Free object ids: [2] for a class read as object 1, [1] for a class whose ids
the machine hands out; a folder list class starts after its folders.

Usage: gen_factory_catalog.py [--table] [OUT]   (OUT defaults to the import's
place in the factory data)
"""
import pathlib
import sys

IMPORT = "EmulatorOrvanelTavi_V33.20.31_1.xml"
CONFIG = "MachineConfig.oba"
SETTINGS = "UserSettings.oba"
STITCHES = "SewStitches.oba"
DESIGNS = "EbyDesigns.oba"
READ_ONLY = {CONFIG, "Emulator.oba", "SwcConfiguration.oba"}

SEW_DEVICES = ["SewAlphabets", "Buttonhole", "Decorative", "Quilt", "Personal", "MyCombination",
               "PatternFamilies", "KLV", "SrcFeedDogBalanceStitches", "SrcDurationRunStitches",
               "PTButtonhole", "PTFeedDogBalanceStitches"]
TTA_TABLES = (["SWC_TTARegPractical", "SWC_TTAOffsetXFactor", "SWC_TTADirectionFactor"]
              + ["SWC_TTA_%d_AngleSector" % n for n in range(8)])


def row(class_id, name, archive, package, loader, free_ids=(2,)):
    """An entry whose import file name is "<package>\\<class name>", "::"
    written "_" (a ':' would read as a drive mark in a path)."""
    return (class_id, name, archive, package + "\\" + name.replace("::", "_"), list(free_ids), loader)


def config(class_id, name, package, loader):
    return row(class_id, name, CONFIG, package, loader)


def setting(class_id, name, package, loader):
    return row(class_id, name, SETTINGS, package, loader)


def block(first, names, make, package, loader):
    """Entries of consecutive class ids made alike."""
    return [make(first + n, name, package, loader) for n, name in enumerate(names)]


# (class id, class name, archive, import file name, free ids, loaded by), in
# the order of the subsystems; the first six are the entries of the first
# factory sets, kept as they were.
ENTRIES = [
    (2001, "ExpressionNamespace", "Emulator.oba", r"PFE\Network", [2], "the emulator at creation"),
    (2002, "PFE_ScriptActivator", "Emulator.oba", r"PFE\ScriptActivator", [1], "nobody yet"),
    (40, "SWC::CSwcConfiguration", "SwcConfiguration.oba", r"SWC\SwcConfiguration", [2],
     "sewing controller, configuration"),
    (41, "SWC", "SwcParameters.oba", r"SWC\SwcParameters", [2], "sewing controller's packer"),
    row(20, "INTERN_SEW_STITCHES", STITCHES, "SEW_DATA", "stitch-pattern folder listings", [17]),
    row(21, "Utility", STITCHES, "SEW_DATA", "stitch supply (utility stitches)", [10]),
    # Persistence and devices.
    row(601, "INTERN_EBY_DESIGNS", DESIGNS, "EBY_DATA", "embroidery-design folder listings", [8]),
    *[row(602 + n, name, STITCHES, "SEW_DATA", "archive-based device entries", [1])
      for n, name in enumerate(SEW_DEVICES)],
    row(614, "Pattern", STITCHES, "SEW_DATA", "references in stored combinations", [1]),
    row(615, "PropertyStream", SETTINGS, "SEW_DATA",
        "single-mode supplier, stitch manager, update", [1]),
    # Stitch execution: the thread-tension tables.
    *block(1301, TTA_TABLES, config, "SWC", "thread-tension strategies"),
    # Main drive.
    *block(1401, ["UMS_CDrive", "UMS_WindowEncoderManager", "UMS_CCurrentObserverConfig",
                  "UMS_CPositionController", "UMS_CMinTimeManager"], config, "UMS",
           "main drive, configuration"),
    *block(1406, ["SRC_CALIBRATION_SPEED", "UMS"], setting, "UMS", "main drive, configuration"),
    # Upper shaft control and safety circuit.
    config(1501, "USS_CUpperShaftSecurity", "USS", "safety circuit, configuration"),
    config(1502, "USC_UpperShaftControl", "USC", "first upper shaft control"),
    setting(1503, "USC", "USC", "first upper shaft control"),
    # Stepper axes.
    *block(1601, ["FFYOM2_CFFYHandler", "CFFYStepperAdjustment"], config, "FFY",
           "feed axis, configuration"),
    setting(1603, "FFY", "FFY", "feed axis, configuration"),
    config(1604, "NPXOM2_CNPXHandler", "NPX", "needle axis, configuration"),
    config(1605, "TTANG1_CTTAHandler", "TTA", "thread tension, configuration"),
    setting(1606, "TTA", "TTA", "thread tension, configuration"),
    setting(1607, "TTA_THREAD_STANDARD", "TTA", "thread tension, calibration"),
    config(1608, "PFPOM2::CPresserFootPressure", "PFP", "presser-foot pressure, configuration"),
    setting(1609, "SRC_CALIBRATION_PFP", "PFP", "presser-foot pressure, configuration"),
    # Sensors and observers.
    *block(1701, ["MSS_ManualSpeedSensor", "MSS_FootControlSensorObserver"], config, "MSS",
           "foot control, configuration"),
    setting(1703, "SRC_CALIBRATION_SSU", "MSS", "foot control, configuration"),
    setting(1704, "LMSFum_CLMSFumConfiguration", "LMS",
            "length sensor, configuration and button-hole calibration"),
    setting(1705, "SRC_CALIBRATION_LMS", "LMS", "length sensor, configuration"),
    config(1706, "LowerThreadObserver", "LTO", "lower-thread observer, configuration"),
    setting(1707, "LTO", "LTO", "lower-thread observer, configuration"),
    config(1708, "UTOFum::CUpperThreadObserver", "UTO", "upper-thread observer, configuration"),
    setting(1709, "UTO", "UTO", "upper-thread observer, configuration"),
    *block(1710, ["PFRSorel2_CPresserFootLoader", "PFRSorel2_CPresserFootIdDetection"], config,
           "PFR", "presser-foot recognition, configuration"),
    setting(1712, "PFR", "PFR", "presser-foot recognition, configuration"),
    *block(1713, ["VYX_PFT_0_DEFAULT", "VYX_PFF_STANDARD", "VYX_PFF_LMS", "VYX_PFF_KLV",
                  "VYX_PFT_5MM", "VYX_PFT_9MM", "VYX_PFT_3A", "VYX_PFT_KLV", "VYX_PFT_PN",
                  "VYX_PFT_CT", "VYX_PFT_CR", "VYX_PFT_PT", "VYX_PFT_LP"], setting, "PFR",
           "presser-foot selection"),
    # Machine control.
    *block(1801, ["MACHistory", "MAC"], setting, "MAC", "machine control"),
    config(1803, "ModeChangeWhiteList", "MAC", "mode restrictor"),
    config(1804, "MAC_CMachineObserver", "MAC", "machine observer"),
    setting(1805, "MAC_CMaintenanceWatchDog", "MAC", "maintenance watchdog"),
    config(1806, "MAC_RotaryHookConfiguration", "MAC", "machine control"),
    config(1807, "CCV_ConditionSets", "CCV", "condition checking"),
    config(1808, "VFM::CKeyCodeMap", "VFM", "first key-code handler"),
    *block(1809, ["VYX_NEEDLE_STANDARD", "VYX_STP_STANDARD"], setting, "CCV",
           "needle and stitch-plate loaders, on a selection"),
    # Embroidery: its block starts after the emulator's two classes.
    config(2011, "EBYConfiguration", "EBY", "embroidery control"),
    setting(2012, "EBY", "EBY", "embroidery control"),
    *block(2013, ["EbyModuleEepromParams", "EMM_DriveSpeedConfig"], config, "EMM",
           "module command manager"),
    *block(2015, ["CSpeedStitchLength", "CEmmSpeedStrategyConfig"], config, "EMM", "design feed"),
    *block(2017, ["EBY_LAYER_SET_" + name for name in
                  ["STANDARD", "SLICRA", "PIGMO", "CRYSTAL", "LOOPING", "DOTTRA"]], setting, "EBY",
           "design feed, on a layer change"),
    config(2023, "EBY_EmbroideryFootGroups", "EBY", "the module's hoop object"),
    # Designs, stitch regulator, update, user interface, sewing advice.
    row(2101, "HoopData", CONFIG, "EBY_DATA", "hoop geometry (object id = hoop type)", [1]),
    row(2102, "VastrimData", CONFIG, "EBY_DATA", "hoop geometry", [1]),
    *block(2201, ["ASL_CAslConfigurations", "KlvUpdateTable"], config, "ASL", "stitch regulator"),
    setting(2301, "AutomaticUpdateController", "AUC", "update controller"),
    *block(2601, ["UIIFavoriteFunctions", "UIIBeepTypes"], setting, "UII", "UI utilities"),
    config(2603, "EBY_UIHoopTypes", "EBY", "embroidery screens"),
    config(2604, "EBY_UIPresserFeet", "EBY", "embroidery screens"),
    config(2701, "SewThreadwise", "SEW_DATA", "sewing advice"),
]

# The pattern device "Practical" is a ZIP entry: (name, directory, archive,
# import file name, file extension).
ZIP_ENTRIES = [
    ("Practical", r"SEW_DATA\INTERN_SEW_STITCHES\Practical", "Practical.zip",
     r"SEW_DATA\Practical", ".xml"),
]


def class_entry(class_id, name, archive, import_name, free_ids):
    return ('<Element v="CClassClass">\n<ClsId>%d </ClsId>\n<Name>%s</Name>\n'
            '<ArchiveName>%s</ArchiveName>\n<ImportFileName>%s</ImportFileName>\n'
            '<ImportFileExt>.xml</ImportFileExt>\n<nextObjIds>\n%s</nextObjIds>\n</Element>\n'
            % (class_id, name, archive, import_name, "".join("<e>%d </e>\n" % i for i in free_ids)))


def zip_entry(name, directory, archive, import_name, extension):
    return ('<Element v="CZIPClassClass">\n<Name>%s</Name>\n<Directory>%s</Directory>\n'
            '<ArchiveName>%s</ArchiveName>\n<ImportFileName>%s</ImportFileName>\n'
            '<FileExt>%s</FileExt>\n</Element>\n' % (name, directory, archive, import_name, extension))


def catalog():
    entries = [class_entry(*row[:5]) for row in ENTRIES] + [zip_entry(*row) for row in ZIP_ENTRIES]
    return ('<root>\n<CLASS_CATALOG ID="1">\n<CLASS_CATALOG>\n%s</CLASS_CATALOG>\n'
            '</CLASS_CATALOG>\n</root>\n' % "".join(entries))


def table():
    lines = ["| class | class id | archive | import file | loaded by | machine writes |",
             "|---|---|---|---|---|---|"]
    for class_id, name, archive, import_name, _, loader in ENTRIES:
        lines.append('| "%s" | %d | "%s" | `%s<id>.xml` | %s | %s |'
                     % (name, class_id, archive, import_name.replace("\\", "/"), loader,
                        "no" if archive in READ_ONLY else "yes"))
    for name, _, archive, import_name, extension in ZIP_ENTRIES:
        lines.append('| "%s" (ZIP entry) | — | "%s" | `%s<id>%s` | device choice | no |'
                     % (name, archive, import_name.replace("\\", "/"), extension))
    return "\n".join(lines) + "\n"


def main():
    args = sys.argv[1:]
    if args[:1] == ["--table"]:
        sys.stdout.write(table())
        return
    here = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(args[0]) if args else here / "factory" / IMPORT
    out.write_text(catalog())


if __name__ == "__main__":
    main()
