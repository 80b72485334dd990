#!/usr/bin/env python3
"""Writes the simulated machine's expression network (factory/PFE/Network1.xml)
in the compact XML form the emulator reads.

The network is described below as Python data: the points the machine software
looks up by name, the operating items of the simulation window, and the
wiring between them. Each machine input is computed from the shaft or the
window's items, or fed by an input item of its own; each machine output is
shown by an output item. An item id that the window sets has an input item
and an output item of that id (the input item is announced after the output
item). Top-level node names: a point's node carries the point's name, the
items of an id are "<id>_In" and "<id>_Out".

Usage: gen_factory_network.py [OUT]   (OUT defaults to the file's place)
"""
import pathlib
import re
import sys

# ---- building blocks of the file ----


def entry(key, value):
    return "<e><Key>%s</Key>%s</e>\n" % (key, value)


def attribute(name, kind, value):
    return entry(name, '<Value v="Attribute"><Type>%s</Type><Value>%s</Value></Value>'
                 % (kind, value))


def node(kind, attributes=(), inputs=()):
    return ('<Value v="%s"><Attributes>\n%s</Attributes><Expressions>\n%s</Expressions></Value>'
            % (kind, "".join(attributes), "".join(entry(k, v) for k, v in inputs)))


def text(name, value):
    return attribute(name, "String", value)


def unsigned(name, value):
    return attribute(name, "UnsignedInteger", str(int(value)))


def floating(name, value):
    return attribute(name, "Float", repr(float(value)))


def const(value):
    return node("ConstantExpression", [floating("Value", value)])


def ref(name):
    return node("ExpressionReference", [attribute("ReferencedExpression", "Reference", name)])


def two(kind, first, second, a, b):
    return node(kind, inputs=[(first, a), (second, b)])


def two_inputs(kind, first, second):
    """The builder of a node of the kind with its two inputs."""
    return lambda a, b: two(kind, first, second, a, b)


mul = two_inputs("Multiplication", "FactorA", "FactorB")
div = two_inputs("Division", "Dividend", "Divisor")
add = two_inputs("Addition", "SummandA", "SummandB")
greater = two_inputs("AGreaterThanBComparsion", "AValue", "BValue")
equal = two_inputs("AEqualBComparsion", "AValue", "BValue")
both = two_inputs("Conjunction", "InputA", "InputB")
either = two_inputs("Disjunction", "InputA", "InputB")


def condition(cond, if_true, if_false):
    return node("Condition", inputs=[("Condition", cond), ("TrueValue", if_true),
                                      ("FalseValue", if_false)])


def sinus(x):
    return node("Sinus", inputs=[("Input", x)])


# ---- the network ----

nodes = {}


def put(name, value):
    assert name not in nodes, name
    nodes[name] = value


def output_point(name, kind, lo, hi, initial, description):
    """A point the machine software writes, shown by an output item of its name."""
    put(name, node(kind, [text("PointId", name), text("Description", description),
                          unsigned("RangeMin", lo), unsigned("RangeMax", hi),
                          floating("InitialValue", initial)]))
    output_item(name, "Round" if hi > 1 else "Binary", ref(name), lo, hi, description)


def input_point(name, kind, lo, hi, value, description):
    """A point the machine software reads, computed by the value given."""
    put(name, node(kind, [text("PointId", name), text("Description", description),
                          unsigned("RangeMin", lo), unsigned("RangeMax", hi)],
                   [("Value", value)]))


def fed_input_point(name, kind, lo, hi, initial, description):
    """A point the machine software reads, set through an item of its name."""
    input_point(name, kind, lo, hi, ref(name + "_In"), description)
    item_type = "Round" if hi > 1 else "Binary"
    output_item(name, item_type, ref(name), lo, hi, description)
    input_item(name, item_type, initial)


def output_item(item_id, item_type, value, lo, hi, description, unit=""):
    put(item_id + "_Out", node(item_type + "OutputItem",
                               [text("ItemId", item_id), text("Description", description),
                                floating("Factor", 1), floating("RangeMin", lo),
                                floating("RangeMax", hi), text("Unit", unit)],
                               [("Value", value)]))


def input_item(item_id, item_type, initial, kept=True):
    """An item the window sets; unless kept, its value is neither stored nor
    restored from one run to the next."""
    attributes = [text("ItemId", item_id), floating("InitialValue", initial)]
    if not kept:
        attributes.append(unsigned("KeepValue", 0))
    put(item_id + "_In", node(item_type + "InputItem", attributes))


def window_item(item_id, item_type, lo, hi, initial, description, unit="", kept=True):
    """An item the simulation window sets and shows."""
    input_item(item_id, item_type, initial, kept)
    output_item(item_id, item_type, ref(item_id + "_In"), lo, hi, description, unit)


A, D = "AnalogOutputPoint", "DigitalOutputPoint"
AI, DI = "AnalogInputPoint", "DigitalInputPoint"

# -- main drive: the DAC, the direction and the shaft they turn --
# The shaft follows the drive's stored calibration (factory/UMS): from
# LowSpeedMax up the drive writes ((rpm - LowSpeedMax) * F + O) / D, below it
# D55 + ((rpm - 55) * 100 + 50) / RpmPerBit with its low-speed output set, so
# the shaft turns at the inverse of the range that output selects, forward
# while the direction output is 1. A DAC of 0 stands.
FACTORY = pathlib.Path(__file__).resolve().parent.parent / "factory"


def stored_number(file_name, key):
    """A key's value in a stored object of the factory data."""
    text = (FACTORY / "UMS" / file_name).read_text()
    found = re.search(r"<%s>\s*(-?\d+)\s*</%s>" % (key, key), text)
    assert found, (file_name, key)
    return int(found.group(1))


def calibration(parameter_id):
    """The default of a parameter of the stored speed calibration set."""
    text = (FACTORY / "UMS" / "SRC_CALIBRATION_SPEED1.xml").read_text()
    found = re.search(r"<ID>%d </ID>\s*<Def>(-?\d+) </Def>" % parameter_id, text)
    assert found, parameter_id
    return int(found.group(1))


SPEED_OFFSET, SPEED_FACTOR, SPEED_DIVISOR, SPEED_DAC_55 = (calibration(i) for i in (265, 266, 267, 290))
LOW_SPEED_MAX = stored_number("UMS_CDrive1.xml", "LowSpeedMax")
RPM_PER_BIT = stored_number("UMS_CDrive1.xml", "RpmPerBit")
MAX_SPEED = stored_number("UMS_CDrive1.xml", "MaxSpeed")
# The output that marks the low range.
LOW_SPEED_POINT = ("doMainMotorSpeedLow" if stored_number("UMS_CDrive1.xml", "LowSpeedLowCurrent")
                   else "doLowSpeedHighCurrent")
# The DAC reaches the value of the highest speed.
DAC_MAX = ((MAX_SPEED - LOW_SPEED_MAX) * SPEED_FACTOR + SPEED_OFFSET) // SPEED_DIVISOR


def minus(a, b):
    return add(a, mul(b, const(-1)))


output_point("aoMainMotor", A, 0, DAC_MAX, 0, "main motor DAC")
output_point("doMainMotorDirection", D, 0, 1, 1, "main motor direction, 1 forward")
output_point("doMainMotorBrake", D, 0, 1, 0, "main motor brake, 1 applied")
output_point("doMainMotorSpeedLow", D, 0, 1, 0, "main motor low speed")
output_point("doLowSpeedHighCurrent", D, 0, 1, 0, "main motor low speed, high current")
output_point("doABPosPulseLength", D, 0, 255, 0, "AB position pulse length")
for register in ("Mode5", "IntervalL", "IntervalH", "WeightL", "WeightH"):
    output_point("doPWMHammer" + register, D, 0, 255, 0, "hammer pulser register " + register)
output_point("doProbe1", D, 0, 1, 0, "probe pin 1")
output_point("doProbe2", D, 0, 1, 0, "probe pin 2")
HIGH_RANGE_SPEED = add(div(minus(mul(ref("aoMainMotor"), const(SPEED_DIVISOR)), const(SPEED_OFFSET)),
                           const(SPEED_FACTOR)), const(LOW_SPEED_MAX))
LOW_RANGE_SPEED = add(const(55), div(mul(minus(ref("aoMainMotor"), const(SPEED_DAC_55)), const(RPM_PER_BIT)),
                                     const(100)))
put("ShaftSpeed", condition(greater(ref("aoMainMotor"), const(0)),
                            condition(ref(LOW_SPEED_POINT), LOW_RANGE_SPEED, HIGH_RANGE_SPEED), const(0)))
put("Shaft", node("Rotor", [floating("InitialValue", 0)],
                  [("Input", div(condition(ref("doMainMotorDirection"), ref("ShaftSpeed"),
                                           mul(ref("ShaftSpeed"), const(-1))), const(60)))]))
put("IO_MachinePosition", node("MachinePositionInputPoint",
                               [text("PointId", "IO_MachinePosition"),
                                text("Description", "upper shaft position"),
                                unsigned("RangeMin", 0), unsigned("RangeMax", 143)],
                               [("Value", two("FloatingToDigitalConversion", "FloatingValue",
                                              "Denominator", ref("Shaft"), const(144)))]))
input_point("diSpeed2", DI, 0, 1300, ref("ShaftSpeed"), "main shaft speed in rpm")
input_point("diUmsAbDirection", DI, 0, 1, ref("doMainMotorDirection"), "shaft turns forward")
fed_input_point("diSyncState", DI, 0, 1, 1, "shaft position synchronised")
fed_input_point("eDI_AbsoluteMachinePosition", DI, 0, 3, 0, "absolute shaft position bits")
# A raw converter value of 2867 (2310 mV of 3300 mV) is about 150 mA.
fed_input_point("aiMainMotorCurrent", AI, 0, 4095, 2867, "main motor current")
output_item("Handwheel", "Floating", ref("Shaft"), -1, 1, "hand wheel")
output_item("CNSWheel", "Floating", ref("Shaft"), -1, 1, "stitch length wheel")
output_item("MainDriveSpeed", "Floating", ref("ShaftSpeed"), 0, 1300, "main drive speed", "rpm")
# The needle is up at position 0 and down half a revolution later; the feed
# dog is above the plate in the first half.
output_item("NeedleBar", "Floating", add(const(0.5), sinus(add(ref("Shaft"), const(0.25)))),
            0, 1, "needle bar")
output_item("FeedDogZPosition", "Floating", sinus(ref("Shaft")), -0.5, 0.5, "feed dog height")
# No axis moves the feed dog across: the fabric feed X axis has no handler.
output_item("FeedDogXPosition", "Floating", const(0), -1, 1, "feed dog across")

# -- safety circuit --
output_point("doScMonoflopClock", D, 0, 1, 0, "safety circuit mono-flop clock")
output_point("doScFlipflopClock", D, 0, 1, 0, "safety circuit flip-flop clock")
# The mono-flop fires on the falling edge of each clock pulse and holds for a
# second; the flip-flop takes the mono-flop's state at its own clock. The
# motor line is enabled while both hold.
put("ScMonoflop", node("Monoflop", [unsigned("Time", 1)],
                       [("InputB", const(1)), ("InputNotA", ref("doScMonoflopClock")),
                        ("InputNotReset", const(1))]))
put("ScFlipflop", node("DFlipflop", inputs=[("InputClock", ref("doScFlipflopClock")),
                                           ("InputData", ref("ScMonoflop")),
                                           ("InputNotReset", const(1)),
                                           ("InputNotSet", const(1))]))
input_point("diScActivationMainMotor", DI, 0, 1, both(ref("ScMonoflop"), ref("ScFlipflop")),
            "safety circuit motor line")
window_item("FootControlSensor", "Floating", 0, 1, 0, "foot control")
window_item("SCKeySenseActive", "Binary", 0, 1, 0, "start/stop key sense")
input_point("diScActivationFootControl", DI, 0, 1, greater(ref("FootControlSensor_In"), const(0)),
            "safety circuit foot control sense")
input_point("diScActivationKey", DI, 0, 1, ref("SCKeySenseActive_In"), "safety circuit key sense")

# -- foot control and sensors --
input_point("aiFootControl", AI, 0, 255, mul(ref("FootControlSensor_In"), const(255)),
            "foot control position")
fed_input_point("diFootControlConnected", DI, 0, 1, 1, "foot control plugged in")
window_item("PresserfootPressureSensor", "Floating", 0, 1, 0, "presser foot pressure")
input_point("aiPfpAdjustment", AI, 0, 255, mul(ref("PresserfootPressureSensor_In"), const(255)),
            "presser foot pressure adjustment")
# The front panel has no speed slider: it stands at its top, so that the
# pedal, or the start/stop key on its own, sets the speed.
fed_input_point("aiSsuSlider", AI, 0, 255, 255, "speed slider")
fed_input_point("diLtoAbSignal", DI, 0, 3, 0, "bobbin sensor signals A and B")
fed_input_point("diLtoAbCounter", DI, 0, 255, 0, "bobbin sensor count")
fed_input_point("diUto", DI, 0, 1, 1, "upper thread seen")
fed_input_point("diPowerDownDetection", DI, 0, 1, 0, "power down")
output_point("aoLmsChannelA", A, 0, 255, 0, "fabric sensor channel A sensitivity")
output_point("aoLmsChannelB", A, 0, 255, 0, "fabric sensor channel B sensitivity")
output_point("doLmsFilter", D, 0, 1, 0, "fabric sensor filter")
# The fabric sensor counts while both channel sensitivities lie in the band
# in which it sees the fabric: then the count follows the fabric feed Y
# stepper, 65536 counts per unit of its track; outside the band it holds.
LMS_BAND = {"aoLmsChannelA": (57, 230), "aoLmsChannelB": (43, 230)}


def in_band(point):
    low, high = LMS_BAND[point]
    return both(greater(ref(point), const(low - 1)), greater(const(high + 1), ref(point)))


put("LmsFabricCount", node("Clutch", [floating("InitialValue", 0), floating("MinValue", 0),
                                      floating("MaxValue", 0)],
                           [("InputValue", ref("stFabricFeedY")),
                            ("InputDeclutch", node("Negation", inputs=[
                                ("Input", both(in_band("aoLmsChannelA"), in_band("aoLmsChannelB")))]))]))
input_point("diLmsAbCounter", DI, 0, 65535,
            two("FloatingToDigitalConversion", "FloatingValue", "Denominator", ref("LmsFabricCount"),
                const(65536)), "fabric sensor counter")
output_item("diLmsAbCounter", "Round", ref("diLmsAbCounter"), 0, 65535, "fabric sensor counter")
output_point("doLmsCdSignalSelect", D, 0, 1, 0, "presser foot code selection")
output_point("doLmsLed2Select", D, 0, 1, 0, "presser foot code LED 2")
# The presser foot's code: the attached foot's type (0 to 3) is the reading
# while both selection outputs are 0, every other reading is 0, so the code
# the recognition builds is the type itself.
input_point("diLmsAbSignal", DI, 0, 3,
            condition(either(ref("doLmsCdSignalSelect"), ref("doLmsLed2Select")), const(0),
                      ref("AttachedPresserFootType_In")), "presser foot code bits")
output_item("diLmsAbSignal", "Round", ref("diLmsAbSignal"), 0, 3, "presser foot code bits")
output_point("doRotaryHookSelect", D, 0, 255, 0, "rotary hook selection")
output_point("doNbcMagnet", D, 0, 1, 0, "needle bar magnet")

# -- real-time clock (BCD) --
fed_input_point("diRtcHour", DI, 0, 0x23, 0, "clock hour")
fed_input_point("diRtcMinute", DI, 0, 0x59, 0, "clock minute")
output_point("doRtcHour", D, 0, 0x23, 0, "clock hour")
output_point("doRtcMinute", D, 0, 0x59, 0, "clock minute")

# -- the simulation window's other items --
window_item("KlvPresserFootLight", "Binary", 0, 1, 0, "stitch regulator foot light")
window_item("AttachedPresserFootType", "Round", 0, 3, 0, "attached presser foot")
window_item("PresserfootSensor", "Binary", 0, 1, 0, "presser foot down")
window_item("FeeddogSensor", "Binary", 0, 1, 0, "feed dog lowered")
window_item("BobbinWinderSwitch", "Binary", 0, 1, 0, "bobbin winder switch")
window_item("BobbinWinderFillLevel", "Floating", 0, 1, 0, "bobbin fill level")
output_item("BobbinWinderMotor", "Binary", ref("BobbinWinderSwitch_In"), 0, 1, "bobbin winder motor")
window_item("EmbroideryModule", "Binary", 0, 1, 1, "embroidery module attached")
window_item("EmbroideryHoopType", "Round", 0, 15, 0, "embroidery hoop")
window_item("EmbroideryFreearm", "Binary", 0, 1, 0, "embroidery free arm attached")
window_item("FabricPositionX", "Floating", -1000, 1000, 0, "fabric position across", "mm")
window_item("FabricPositionY", "Floating", -1000, 1000, 0, "fabric position along", "mm")

# -- embroidery module (ANS commands) and stitch regulator sensor on their UARTs --


def uart_point(name, kind, description, inputs):
    put(name, node(kind, [text("PointId", name), text("Description", description),
                          unsigned("RangeMin", 0), unsigned("RangeMax", 255)], inputs))


uart_point("uartEmbroidery", "EmbroideryModuleANSOutputPoint", "embroidery module link",
           [("Connected", ref("EmbroideryModule_In")), ("HoopType", ref("EmbroideryHoopType_In")),
            ("FreearmAttached", ref("EmbroideryFreearm_In")), ("EFControl", const(0))])
# The fabric positions are in mm; the sensor counts 0.02 mm, 50 counts per mm
# (a 10 ms frame of signed bytes holds up to 254 mm/s).
uart_point("uartKlv", "KlvOutputPoint", "stitch regulator sensor link",
           [("Connected", equal(ref("AttachedPresserFootType_In"), const(3))),
            ("PositionX", ref("FabricPositionX_In")), ("PositionY", ref("FabricPositionY_In")),
            ("ResolutionX", const(0.02)), ("ResolutionY", const(0.02)), ("Behavior", const(0))])

# -- axes the window draws --
AXES = {"TTAMotorAxis": (-32 / 9, 101 / 12), "NPXMotorAxis": (-25 / 96, 25 / 96),
        "FFYMotorAxis": (-5 / 16, 5 / 16), "FFXMotorAxis": (-25 / 96, 25 / 96),
        "UFYMotorAxis": (-25 / 48, 25 / 48)}
# The steppers' positions are in the track's units; the fabric feed X and
# upper feed Y axes have no stepper here (no handler moves them).
STEPPERS = {"FFYMotorAxis": "stFabricFeedY", "NPXMotorAxis": "stNeedlePositionX",
            "TTAMotorAxis": "stThreadTension"}
# The stored configuration of the axes that have one: the stepper's lower
# stop, the track's minimum, is the step position at which the axis's
# calibration run ends. A unit is Reduction electrical cycles of 4 full
# steps, so Reduction = |StepPositionAfterCalibration| / (4 x |minimum|).
AXIS_CONFIGURATIONS = {"FFYMotorAxis": "FFY/FFYOM2_CFFYHandler1.xml",
                       "NPXMotorAxis": "NPX/NPXOM2_CNPXHandler1.xml",
                       "TTAMotorAxis": "TTA/TTANG1_CTTAHandler1.xml"}


def axis_number(file_name, key):
    """A key's whole number in an axis's stored configuration."""
    found = re.search(r"<%s>\s*(-?\d+)\s*</%s>" % (key, key), (FACTORY / file_name).read_text())
    assert found, (file_name, key)
    return int(found.group(1))


def reduction(axis):
    stop = abs(axis_number(AXIS_CONFIGURATIONS[axis], "StepPositionAfterCalibration"))
    return stop / (4 * abs(AXES[axis][0]))


def stepper_point(name, lo, hi, cycles, description):
    put(name, node("StepperOutputPoint",
                   [text("PointId", name), text("Description", description),
                    unsigned("RangeMin", 0), unsigned("RangeMax", 65535), unsigned("SynchStep", 0),
                    floating("Reduction", cycles), floating("InitialValue", 0),
                    floating("MinValue", lo), floating("MaxValue", hi)]))


for axis, (lo, hi) in AXES.items():
    if axis in STEPPERS:
        stepper_point(STEPPERS[axis], lo, hi, reduction(axis), axis + " stepper")
        output_item(axis, "Floating", ref(STEPPERS[axis]), lo, hi, axis)
    else:
        output_item(axis, "Floating", const(0), lo, hi, axis)
# The feed dog along and the needle position follow their steppers, from
# the stop at -1 to the other end at 1.
output_item("FeedDogYPosition", "Floating", mul(ref("stFabricFeedY"), const(1 / AXES["FFYMotorAxis"][1])),
            -1, 1, "feed dog along")
output_item("NeedlePosition", "Floating", mul(ref("stNeedlePositionX"), const(1 / AXES["NPXMotorAxis"][1])),
            -1, 1, "needle position")


# -- the panel's keys --
# Each key is a binary item "Key<code>" of the window: its button sends the
# key's code on the message bus when the item goes to 1 (pressed) and back to
# 0 (released). A key is never held across a restart. 600 opens and closes
# the system-mode window.
PANEL_KEYS = (1, 2, 3, 4, 5, 6, 7, 507, 508, 509, 520, 521, 523, 600, 800)
for code in PANEL_KEYS:
    key = "Key%d" % code
    window_item(key, "Binary", 0, 1, 0, "panel key %d" % code, kept=False)
    put(key + "_Button", node("SimKeyButton", [unsigned("KeyCode", code)], [("Input", ref(key + "_In"))]))


# -- the panel's knobs --
# Each knob is a round item "Knob<code>" of the window, its position in
# ticks: its encoder node sends every change of the position (new minus old)
# on the message bus as a turn of the knob with that code. The window's
# clicks turn a knob by 5 ticks; the range only bounds what the window shows
# (100 turns of 96 ticks either way). A knob starts at 0 at every start.
PANEL_KNOBS = ((1, "upper knob"), (2, "lower knob"))
for code, description in PANEL_KNOBS:
    knob = "Knob%d" % code
    window_item(knob, "Round", -9600, 9600, 0, description, kept=False)
    put(knob + "_Encoder", node("SimKnob", [unsigned("EncoderCode", code)], [("Input", ref(knob + "_In"))]))


def network():
    body = "".join(entry(name, nodes[name]) for name in sorted(nodes))
    return ("<root>\n<ExpressionNamespace>\n<Expressions>\n" + body +
            "</Expressions>\n</ExpressionNamespace>\n</root>\n")


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here / "factory" / "PFE" / "Network1.xml"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(network())


if __name__ == "__main__":
    main()
