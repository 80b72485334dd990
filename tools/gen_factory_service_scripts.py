#!/usr/bin/env python3
"""Writes the factory's standard service scripts (factory/servicescriptsstandard.zip):
one command script per service sub mode, the member named after the sub mode
with ".xml", which the service component runs when a test starts in that
sub mode.

Most members are harmless: they show a few output lines on the test page's
status, wait a moment between them and succeed, so that every test page of
the service window can be started in the emulator. Seven do more: the main
motor's test (four lines over two seconds), the duration run, which waits
until it is stopped and then fails, the buttonhole foot's calibration,
which writes the foot's sensitivities, and the tests of the stitch-width,
stitch-length and thread-tension motors and of the pinning position, which
move their steppers through the axes' script commands and check where they
stand: a move the axis refuses, or a stitch width or feed the axis does not
report where it was sent, fails the test.

The members are stored uncompressed, dated 2026-01-01, in the order below.

Usage: gen_factory_service_scripts.py [OUT]   (OUT defaults to the archive's place)
"""
import pathlib
import sys
import zipfile


def script(elements):
    return ('<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="%d">\n%s</Commands></CCmdComposite></OBJECT>\n'
            % (len(elements), "".join(e + "\n" for e in elements)))


def trace(text):
    return '<Element TYPE="CCmdTrace"><Level>"Info"</Level><Text>"%s"</Text></Element>' % text


def wait(ms):
    return '<Element TYPE="CCmdWait"><TimeoutMs>%d</TimeoutMs></Element>' % ms


def response(state):
    return ('<Element TYPE="CCmdMsg"><Message TYPE="CMsgSRCTestResponse"><Response>%d</Response></Message></Element>'
            % state)


def change_long(name, value):
    return ('<Element TYPE="CCmdPARChangeParameter"><ParamName>"%s"</ParamName><ParamValue TYPE="VARIANT">'
            '<VARIANT_TYPE>2</VARIANT_TYPE><VARIANT_VALUE>%d</VARIANT_VALUE></ParamValue></Element>' % (name, value))


def harmless(lines, pause_ms=500, first_ms=0):
    """The lines shown one after the other with a pause between them, then
    success; with `first_ms`, that long a wait before the first line too, so
    that the page's status line shows the runner's "Running..." meanwhile."""
    elements = [wait(first_ms)] if first_ms else []
    for i, line in enumerate(lines):
        if i > 0:
            elements.append(wait(pause_ms))
        elements.append(trace(line))
    return script(elements)


def npx_to(mm):
    """The stitch-width stepper to `mm`, waiting until the axis reports it
    there (it fails at once when the axis has no position or mapping)."""
    return ('<Element TYPE="CCmdNPXMoveToPositionMm"><Mm>%g</Mm><Behavior>0</Behavior></Element>' % mm)


def npx_is_at(mm):
    """The two commands that fail unless the stitch-width axis stands at `mm`."""
    return ['<Element TYPE="CCmdNPXPositionMmToVariable"><Variable>"$npx"</Variable></Element>',
            '<Element TYPE="CCmdCheckVariable"><TimeoutMs>0</TimeoutMs><Name>"$npx"</Name><Value>%g</Value>'
            '</Element>' % mm]


def tta_to(steps):
    """The thread-tension stepper to `steps`, waiting until the axis reports
    it there (it fails at once before the axis published a state)."""
    return '<Element TYPE="CCmdTTAStepperMoveToPosition"><PositionSteps>%d</PositionSteps></Element>' % steps


def ffy_to(mm):
    """The stitch length's feed set to `mm`, then, half a second later, the
    two commands that fail unless the axis reports that feed."""
    return ['<Element TYPE="CCmdFFYMoveToVariableMm"><PositionMm>"%g"</PositionMm></Element>' % mm, wait(500),
            '<Element TYPE="CCmdFFYWorkFeedMmToVariable"><WorkFeedMm>"$ffy"</WorkFeedMm></Element>',
            '<Element TYPE="CCmdCheckVariable"><TimeoutMs>0</TimeoutMs><Name>"$ffy"</Name><Value>%g</Value>'
            '</Element>' % mm]


def moving(first_ms, steps, pause_ms=500):
    """`steps` are (line, commands) pairs: after `first_ms` (the page shows
    "Running..." meanwhile), each line shown and its commands run, with a
    pause before the next."""
    elements = [wait(first_ms)]
    for i, (line, commands) in enumerate(steps):
        if i > 0:
            elements.append(wait(pause_ms))
        elements.append(trace(line))
        elements.extend(commands)
    return script(elements)


MEMBERS = [
    ("TestMainMotor.xml", script([trace("Main motor: starting"), wait(500), trace("Main motor: running"), wait(1000),
                                  trace("Main motor: stopping"), wait(500), trace("Main motor: OK")])),
    ("TestDurationRun.xml", script([
        '<Element TYPE="CCmdSetVariable"><Name>"$abort"</Name><Value>0</Value></Element>',
        trace("Duration run: stop the test to end it"),
        '<Element TYPE="CCmdCheckVariable"><TimeoutMs>-1</TimeoutMs><Name>"$abort"</Name><Value>1</Value></Element>',
        trace("Duration run: stopped"),
        '<Element TYPE="CCmdFail"></Element>'])),
    # "6 Adjustments": the clamping magnet, the thread cutter, the thread
    # tension, the start/stop unit's calibration and test and the regulator
    # foot's firmware update.
    ("TestThreadClampMagnet.xml", harmless(["Clamping magnet: on", "Clamping magnet: off", "Clamping magnet: OK"])),
    ("TestThreadCutting.xml", harmless(["Thread cutter: cutting", "Thread cutter: OK"])),
    ("AdjustThreadTension.xml",
     harmless(["Thread tension: lower steps", "Thread tension: higher steps", "Thread tension: OK"])),
    ("CalibrateStartStopUnit.xml", harmless(["Start/stop unit: calibrating", "Start/stop unit: calibrated"])),
    ("TestStartStopUnit.xml", harmless(["Start/stop unit: move the button", "Start/stop unit: OK"])),
    ("KLVFirmwareUpdate.xml", harmless(["Regulator foot: updating", "Regulator foot: updated"])),
    # "7 Embroidery": the module's free arm and axis sensors, its motors and
    # its reference point.
    ("SensorEbyFreeArm.xml", harmless(["Free arm: checking", "Free arm: OK"])),
    ("SensorEbyXAxis.xml", harmless(["X-axis sensor: checking", "X-axis sensor: OK"])),
    ("SensorEbyYAxis.xml", harmless(["Y-axis sensor: checking", "Y-axis sensor: OK"])),
    ("TestEbyStepperMotors.xml", harmless(["Embroidery motors: running", "Embroidery motors: OK"])),
    ("TestEbyStepperMotorX.xml", harmless(["Motor X: running", "Motor X: OK"])),
    ("TestEbyStepperMotorY.xml", harmless(["Motor Y: running", "Motor Y: OK"])),
    ("CalibrateEbyReferencePoint.xml", harmless(["Reference point: jog to the template's mark", "Reference point: OK"])),
    # The buttonhole foot's calibration of the setup window: it reports its
    # own test states around the sensitivities it writes.
    ("CalibrateLMSSubmode.xml", script([
        trace("Buttonhole foot calibration: running"),
        response(1),
        wait(1000),
        change_long("SRC_CALIBRATION_LMS_SENSITIVITY_A", 132),
        change_long("SRC_CALIBRATION_LMS_SENSITIVITY_B", 127),
        wait(500),
        trace("Buttonhole foot calibration: A 132, B 127"),
        response(3)])),
    # "4 Signals": the slider, the foot control and the USB host interface.
    # The stitch-regulator sensor's test is the regulator's own: a script
    # beside it would end its run.
    ("SensorStartStopUnit.xml", harmless(["Start-stop unit: move the slider", "Start-stop unit: OK"])),
    ("SensorFootControl.xml", harmless(["Foot control: press the pedal", "Foot control: OK"])),
    ("InterfaceUSBHost.xml", harmless(["USB host: looking for the stick", "USB host: OK"])),
    # "3 Sensors": the lower bobbin's and the upper thread's tests, which their
    # pages start as they show.
    ("SensorLowerBobbin.xml", harmless(["Lower bobbin: reading signals A, B and C", "Lower bobbin: OK"], first_ms=1000)),
    ("SensorUpperThread.xml", harmless(["Upper thread: watching the detection", "Upper thread: OK"], first_ms=1000)),
    # "5 Motors": the stepping motors and the bobbin winder, started and
    # stopped by their page's button.
    # The stitch length's feed forward and backward to its range's ends
    # (5 mm) and back to none.
    ("TestSteppingMotorFFY.xml", moving(1000, [
        ("Stitch length motor: forward", ffy_to(5)),
        ("Stitch length motor: backward", ffy_to(-5)),
        ("Stitch length motor: home", ffy_to(0)),
        ("Stitch length motor: OK", [])])),
    # The stitch width's stepper out to either side of its range (4.5 mm)
    # and back to the centre.
    ("TestSteppingMotorNPX.xml", moving(1000, [
        ("Stitch width motor: left", [npx_to(-4.5), *npx_is_at(-4.5)]),
        ("Stitch width motor: right", [npx_to(4.5), *npx_is_at(4.5)]),
        ("Stitch width motor: home", [npx_to(0), *npx_is_at(0)]),
        ("Stitch width motor: OK", [])])),
    # The tension's stepper open (its range's low end), closed (its high
    # end) and back to its zero.
    ("TestSteppingMotorTTA.xml", moving(1000, [
        ("Thread tension motor: open", [tta_to(-96)]),
        ("Thread tension motor: close", [tta_to(300)]),
        ("Thread tension motor: home", [tta_to(0)]),
        ("Thread tension motor: OK", [])])),
    # The pinning position: the stitch width centred, the tension at zero.
    ("TestSteppingMotorAllPinningPosition.xml", moving(1000, [
        ("Stepping motors: to the pinning position", [npx_to(0), tta_to(0)]),
        ("Stepping motors: there", npx_is_at(0)),
        ("Stepping motors: OK", [])])),
    ("TestBobbinWinderMotor.xml", harmless(["Bobbin winder motor: starting", "Bobbin winder motor: running",
                                            "Bobbin winder motor: stopping", "Bobbin winder motor: OK"],
                                           first_ms=1000)),
]


def write(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as archive:
        for name, text in MEMBERS:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_STORED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            archive.writestr(info, text.encode("ascii"))


def main(argv):
    out = pathlib.Path(argv[1]) if len(argv) > 1 else (
        pathlib.Path(__file__).resolve().parent.parent / "factory" / "servicescriptsstandard.zip")
    write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
