#!/usr/bin/env python3
"""Writes the factory's action and embroidery script archives:

- factory/startupscripts.zip: the upper shaft control's action scripts, run
  when a control starts, resumes or stops the drive or kicks back. They are
  empty and succeed: the sewing and the embroidery control go straight on to
  their condition checks.
- factory/embroideryscripts.zip: the embroidery control's scripts. The
  module's connection check "_check_module_connection.xml" (sends "4" with a
  time-out of 250 ms, then reads the module's state and publishes its hoop
  status), which the control runs at calibration; after a passed check the
  control runs every other member once, on the embroidery thread, where the
  design feed lives: "read_module_serial_number.xml", the module's versions
  for the service and setup pages, "read_module_versions.xml", and the
  stitch-out, "stitch_out.xml".

The stitch-out runs for the whole life of the machine, one stitch-out after
the other, until the embroidery control ends it as the machine terminates:
1. It follows the start the embroidery screen hands the feed at its OK (where
   in the hoop and the stitch to start with), the running permission and the
   hoop status the module's check publishes.
2. With the permission it moves the frame to the start, then takes the
   embroidery control of the upper shaft (on its own thread), so the
   start/stop key starts the main drive at the speed slider's speed.
3. Once the drive runs it tells the screen that stitching started, publishes
   the stitch to start with as `EBY_STITCH_INDEX` and loads the feed.
4. Then, at every pass of the shaft through "EMM_TriggeredMoveControl" (out
   of the window and into it again), the feed's oldest item goes to the
   module as a move while the drive runs, the hoop status and the stitching
   status follow it, and the feed moves on by one item, until an item ends a
   colour layer or the design: the drive stops at the top (a plain stop:
   a soft one would hold the shaft there until a resume, and a stop then
   breaks into it, which the shaft control reports as an error), the
   screen hears why (`CMsgEBYStitchingStopped`), and the
   control of the shaft is kept over a colour layer's end and given back
   otherwise.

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


def composite(elements):
    return ('<Element TYPE="CCmdComposite"><Commands SIZE="%d">%s</Commands></Element>'
            % (len(elements), "".join(elements)))


def nested(tag, element):
    """A command as the attribute `tag` of a control command."""
    return element.replace('<Element TYPE=', '<%s TYPE=' % tag, 1)[:-len('</Element>')] + '</%s>' % tag


def repeat(element, abort_on_failure, count=0):
    return ('<Element TYPE="CCmdRepeat"><RepeatCount>%d</RepeatCount><AbortOnFailure>%d</AbortOnFailure>%s</Element>'
            % (count, 1 if abort_on_failure else 0, nested("CommandRepeat", element)))


def try_catch(element):
    """The command, its failure swallowed."""
    return '<Element TYPE="CCmdTryCatch">%s</Element>' % nested("CommandTry", element)


def conditional(check, successful, failed):
    return ('<Element TYPE="CCmdConditional">%s%s%s</Element>'
            % (nested("CommandCheck", check), nested("CommandSuccessful", successful),
               nested("CommandFailed", failed)))


def set_variable(name, value):
    return '<Element TYPE="CCmdSetVariable"><Name>"%s"</Name><Value>%g</Value></Element>' % (name, value)


def check_variable(name, value, timeout_ms):
    return ('<Element TYPE="CCmdCheckVariable"><TimeoutMs>%d</TimeoutMs><Name>"%s"</Name><Value>%g</Value></Element>'
            % (timeout_ms, name, value))


def at_most(name, value):
    return ('<Element TYPE="CCmdCompareVariable"><TimeoutMs>0</TimeoutMs><Name1>"%g"</Name1>'
            '<Comparison>">="</Comparison><Name2>"%s"</Name2></Element>' % (value, name))


def equals(name, value):
    return check_variable(name, value, 0)


def nothing():
    return '<Element TYPE="CCmdXXXYYY"><MyArgument>0</MyArgument></Element>'


def calculate(result, first, operator, second):
    return ('<Element TYPE="CCmdCalculateVariable"><NameResult>"%s"</NameResult><Name1>"%s"</Name1>'
            '<Calculation>"%s"</Calculation><Name2>"%s"</Name2></Element>' % (result, first, operator, second))


def fail():
    return '<Element TYPE="CCmdFail"></Element>'


def message(command, cls, fields):
    """`command` ("CCmdMsg", "CCmdReceiveMsgToVariable") with a message of
    class `cls`; each field a (name, value) pair, a value "$..." bound to
    that variable."""
    parts = []
    for name, value in fields:
        if isinstance(value, str) and value.startswith("$"):
            parts.append('<%s ALIAS="%s">0</%s>' % (name, value, name))
        else:
            parts.append('<%s>%s</%s>' % (name, value, name))
    return '<Element TYPE="%s"><Message TYPE="%s">%s</Message></Element>' % (command, cls, "".join(parts))


def publish_long(name, variable):
    """Publishes the parameter with the value of the variable."""
    return ('<Element TYPE="CCmdPARParameterChanged"><ParamName>"%s"</ParamName><ParamValue TYPE="VARIANT">'
            '<VARIANT_TYPE>2</VARIANT_TYPE><VARIANT_VALUE ALIAS="%s">0</VARIANT_VALUE></ParamValue></Element>'
            % (name, variable))


def hoop_at(x, y):
    """The hoop status: the hoop last reported, standing at x, y."""
    return message("CCmdMsg", "CMsgEBYHoopStatus", [
        ("HoopType", "$hoopType"), ("MovingStatus", 1), ("PosInHoopX", x), ("PosInHoopY", y),
        ("XSensorIsOk", "$xSensorOk"), ("YSensorIsOk", "$ySensorOk")])


def shaft_control(control_type):
    return '<Element TYPE="CCmdUSCGetControl"><ControlType>%d</ControlType></Element>' % control_type


def stop_shaft():
    """A plain stop at the top: the shaft stops at its next entry into the
    top window, and the foot control hears that it stopped."""
    return '<Element TYPE="CCmdUSCStopResume"><SoftStop>0</SoftStop><TimeoutMs>5000</TimeoutMs></Element>'


def feed_buffer(setting):
    return '<Element TYPE="CCmdEMMInitialiseStitchDataBuffer"><Setting>%d</Setting></Element>' % setting


# The window of the shaft in which the module may move.
MOVE_WINDOW = "EMM_TriggeredMoveControl"


# How long an edge of that window may take: more than a whole turn at the
# slowest speed the speed slider gives (5 rpm, 12 s a turn), so a slow
# stitch-out goes on stitch by stitch; a shaft that stands this long ends the
# stitching.
WINDOW_EDGE_MS = 15000


def window_reached(in_window):
    return ('<Element TYPE="CCmdUMSPositionWindowReached"><WindowName>"%s"</WindowName><InWindow>%d</InWindow>'
            '<Direction>0</Direction><TimeoutMs>%d</TimeoutMs></Element>'
            % (MOVE_WINDOW, 1 if in_window else 0, WINDOW_EDGE_MS))


def one_stitch():
    """One pass of the shaft: the oldest item to the module, the statuses,
    then the end of the stitching or the next item."""
    stopped = composite([
        # At the top, to rest: the foot control hears that the shaft
        # stopped and waits for the key again.
        try_catch(stop_shaft()),
        message("CCmdMsg", "CMsgEBYStitchingStopped", [("StopReason", "$reason")]),
        # After a colour layer the next stitch-out goes on with the next
        # stitch; after anything else it begins with the design.
        conditional(equals("$reason", 0), calculate("$firstStitch", "$stitch", "+", "1"), set_variable("$firstStitch", 0)),
        fail(),
    ])
    return composite([
        # The shaft leaves the window and comes into it again: one pass.
        window_reached(False),
        window_reached(True),
        '<Element TYPE="CCmdEMMStitchDataToVariable"><PositionX>"$x"</PositionX><PositionY>"$y"</PositionY>'
        '<StitchLength>"$length"</StitchLength><StitchIndex>"$stitch"</StitchIndex>'
        '<StopReason>"$reason"</StopReason></Element>',
        '<Element TYPE="CCmdEMMMoveModuleDriveRunning"><PositionX ALIAS="$x">0</PositionX>'
        '<PositionY ALIAS="$y">0</PositionY><Variable>"$moveOverdue"</Variable></Element>',
        hoop_at("$x", "$y"),
        publish_long("EBY_STITCH_INDEX", "$stitch"),
        '<Element TYPE="CCmdEMMStitchingStatus"></Element>',
        conditional(at_most("$reason", 1), stopped, feed_buffer(2)),
    ])


def stitch_out():
    stitching = composite([
        '<Element TYPE="CCmdUMSCheckDriveState"><TimeoutMs>-1</TimeoutMs><State>1</State></Element>',
        message("CCmdMsg", "CMsgEBYStitchingStarted", []),
        publish_long("EBY_STITCH_INDEX", "$firstStitch"),
        # What the run before left in the feed goes first.
        feed_buffer(0),
        feed_buffer(1),
        repeat(one_stitch(), True),
    ])
    one_stitch_out = composite([
        # A pause between two runs, so that a run that fails at once does not
        # hold the thread.
        '<Element TYPE="CCmdWait"><TimeoutMs>100</TimeoutMs></Element>',
        check_variable("$allowed", 1, -1),
        # The frame to where the stitching starts.
        '<Element TYPE="CCmdEMMMoveModuleToHoopPosition"><PositionX ALIAS="$startX">0</PositionX>'
        '<PositionY ALIAS="$startY">0</PositionY><TimeoutMs>2000</TimeoutMs></Element>',
        hoop_at("$startX", "$startY"),
        # Kept from the colour layer before, or made now.
        try_catch(shaft_control(1)),
        try_catch(stitching),
        # Kept over the end of a colour layer; given back at the design's
        # end or any other stop.
        conditional(equals("$reason", 0), nothing(), shaft_control(-1)),
        # The permission ends with the stitch-out's page.
        check_variable("$allowed", 0, -1),
    ])
    return script([
        set_variable("$allowed", 0),
        set_variable("$hoopType", 1),
        set_variable("$xSensorOk", 0),
        set_variable("$ySensorOk", 0),
        set_variable("$firstStitch", 0),
        set_variable("$startX", 0),
        set_variable("$startY", 0),
        set_variable("$x", 0),
        set_variable("$y", 0),
        set_variable("$length", 0),
        set_variable("$stitch", 0),
        set_variable("$reason", 3),
        set_variable("$moveOverdue", 0),
        message("CCmdReceiveMsgToVariable", "CMsgEBYRunningIsAllowed", [("IsAllowed", "$allowed")]),
        message("CCmdReceiveMsgToVariable", "CMsgEBYHoopStatus", [
            ("HoopType", "$hoopType"), ("MovingStatus", 0), ("PosInHoopX", 0), ("PosInHoopY", 0),
            ("XSensorIsOk", "$xSensorOk"), ("YSensorIsOk", "$ySensorOk")]),
        message("CCmdReceiveMsgToVariable", "CMsgEBYMoveHoopToPositionAndSetStitchIndex",
                [("PositionX", "$startX"), ("PositionY", "$startY"), ("StitchIndex", 0)]),
        repeat(one_stitch_out, False),
    ])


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
    ("read_module_versions.xml", script([
        '<Element TYPE="CCmdEMMGetEepromParameter"><ParamName>"EBY_MODULE_APPLICATIONVERSION"</ParamName></Element>',
        '<Element TYPE="CCmdEMMGetEepromParameter"><ParamName>"EBY_MODULE_BIOS_VERSION"</ParamName></Element>',
    ])),
    ("stitch_out.xml", stitch_out()),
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
