#!/usr/bin/env python3
"""Writes the factory's action and embroidery script archives:

- factory/startupscripts.zip: the upper shaft control's action scripts, run
  when a control starts, resumes or stops the drive or kicks back. They are
  empty and succeed: the sewing and the embroidery control go straight on to
  their condition checks.
- factory/embroideryscripts.zip: the embroidery control's scripts: the
  module's connection check "_check_module_connection.xml" (sends "4" with a
  time-out of 250 ms, then reads the module's state and publishes its hoop
  status), which the control runs at calibration, and
  "read_module_serial_number.xml", which it runs after a passed check, on the
  embroidery thread, like every member whose name does not begin with "_".

The members are stored compressed, dated 2026-01-01, in the order below.

Usage: gen_factory_action_scripts.py [FACTORY]   (FACTORY defaults to the factory folder)
"""
import pathlib
import sys
import zipfile


def script(elements):
    return ('<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="%d">\n%s</Commands></CCmdComposite></OBJECT>\n'
            % (len(elements), "".join(e + "\n" for e in elements)))


def empty_script():
    return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"0\"></Commands></CCmdComposite></OBJECT>\n"


STARTUP_SCRIPTS = [
    ("_action_startusc.xml", empty_script()),
    ("_action_stopusc.xml", empty_script()),
    ("_action_resumeusc.xml", empty_script()),
    ("_action_startkickback.xml", empty_script()),
]

EMBROIDERY_SCRIPTS = [
    ("_check_module_connection.xml", script([
        '<Element TYPE="CCmdEMMSendDataWaitAcknowledge"><DataToSend>"4"</DataToSend><TimeoutMs>250</TimeoutMs></Element>',
        '<Element TYPE="CCmdEMMGetEbyModuleState"><PublishStatus>1</PublishStatus></Element>',
    ])),
    ("read_module_serial_number.xml", script([
        '<Element TYPE="CCmdEMMGetEepromParameter"><ParamName>"EBY_MODULE_SERIAL_NUMBER"</ParamName></Element>',
    ])),
]


def write(path, members):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in members:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, text.encode("utf-8"))


def main():
    factory = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "factory"
    write(factory / "startupscripts.zip", STARTUP_SCRIPTS)
    write(factory / "embroideryscripts.zip", EMBROIDERY_SCRIPTS)


if __name__ == "__main__":
    main()
