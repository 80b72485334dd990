#!/usr/bin/env python3
"""Tests of cmake/vyx_unity_groups.py, which chooses the files the test
programs compile as one: a table of pairs of small files, each pair either
grouped or kept apart, and the order and the limits of the groups."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "cmake" / "vyx_unity_groups.py"

# (what, first file, second file, grouped)
PAIRS = [
    ("names of their own", "namespace { int kFirst = 1; }\nint first() { return kFirst; }\n",
     "namespace { int kSecond = 2; }\nint second() { return kSecond; }\n", True),
    ("one constant in both", "namespace { constexpr int kSource = 1; }\n",
     "namespace { constexpr int kSource = 2; }\n", False),
    ("a helper the other calls", "namespace { void report(int) {} }\n",
     "namespace app {\nvoid run() { report(1L); }\n}\n", False),
    ("a static function the other names", "static bool ready() { return true; }\n",
     "namespace ui { bool ready(); bool check() { return ui::ready(); } }\n", False),
    ("a constant of a named namespace", "namespace app { const int kLimit = 3; }\n",
     "namespace app { int limit() { return kLimit; } }\n", False),
    ("an enumerator of a plain enum", "namespace { enum EColour { eRed, eGreen }; }\n",
     "namespace { int green() { return eGreen; } }\n", False),
    ("a type and the other's use of it", "namespace { struct Case { int n; }; }\n",
     "namespace { int count(const Case& c) { return c.n; } }\n", False),
    ("the same alias in both", "namespace { using TPtr = std::shared_ptr<int>; }\n",
     "namespace { using TPtr = std::shared_ptr<int>; }\n", True),
    ("one alias for two things", "namespace { using TPtr = std::shared_ptr<int>; }\n",
     "namespace { using TPtr = std::unique_ptr<int>; }\n", False),
    ("the same using-declaration in both", "namespace { using ::testing::Return; }\n",
     "namespace { using ::testing::Return; }\n", True),
    ("members of a class declared elsewhere", "void CMotor::run() {}\nCMotor::~CMotor() {}\n",
     "namespace { void spin(CMotor& m) { m.run(); } }\n", True),
    ("a name only in the other's comments and strings", "namespace { int kName = 1; }\n",
     "// kName\nconst char* label() { return \"kName\"; }\n", True),
    ("a test's own fixture", "namespace { class MotorTest : public ::testing::Test {}; }\n"
     "TEST_F(MotorTest, Runs) { EXPECT_TRUE(true); }\n",
     "namespace { class DriveTest : public ::testing::Test {}; }\n"
     "TEST_F(DriveTest, Runs) { EXPECT_TRUE(true); }\n", True),
    ("a test macro's name is no declaration", "TEST(Motor, Runs) { int x = 0; (void)x; }\n",
     "TEST(Drive, Runs) { int x = 1; (void)x; }\n", True),
    ("two suites instantiated alike", "INSTANTIATE_TEST_SUITE_P(All, Cases, ::testing::Values(1));\n",
     "INSTANTIATE_TEST_SUITE_P(All, Cases, ::testing::Values(2));\n", False),
    ("a function with an operator's default argument",
     "namespace { int pick(int a = 1 == 2 ? 3 : 4) { return a; } }\nint kept() { return 1; }\n",
     "namespace { int kept2() { return 2; } }\n", True),
    ("two operators for one type", "namespace { bool operator==(const A&, const A&) { return true; } }\n",
     "namespace { bool operator==(const A&, const A&) { return false; } }\n", False),
    ("a using-declaration and the other's qualified use of its name",
     "namespace { using oxf::VirtualClock; }\nvoid a() { VirtualClock::advance(1); }\n",
     "namespace { void b() { oxf::VirtualClock::advance(2); } }\n", True),
    ("a using-declaration and the other's unqualified use of its name",
     "namespace { using ns::value; }\nint a() { return value(1); }\n",
     "namespace { int b(const Cell& c) { return value(c); } }\n", False),
    ("a helper and the other's member of that name",
     "namespace { int textOf(int n) { return n; } }\n",
     "namespace { int b(const Cell& c, const Cell* p) { return c.textOf() + p->textOf(); } }\n", True),
    ("a helper and the other's call of a namespace's function of that name",
     "namespace { int textOf(int n) { return n; } }\n",
     "namespace { int b() { return ui::textOf(1) + Cells<int>::textOf(2); } }\n", True),
    ("a helper and the other's call of a global function of that name",
     "namespace { int textOf(int n) { return n; } }\n",
     "namespace { int b() { return ::textOf(1L); } }\n", False),
    ("two using-directives", "using namespace first;\nint a() { return 1; }\n",
     "using namespace second;\nint b() { return 2; }\n", False),
]

# The libraries' rule (--namespaces): each name with its namespace, each use
# with the namespaces its lookup searches. (what, first file, second file, grouped)
NAMESPACE_PAIRS = [
    ("one helper's name in two namespaces", "namespace ASL { namespace { constexpr int kSource = 1; } }\n",
     "namespace UIF { namespace { constexpr int kSource = 2; } }\n", True),
    ("one helper's name in one namespace", "namespace ASL { namespace { constexpr int kSource = 1; } }\n",
     "namespace ASL { namespace { constexpr int kSource = 2; } }\n", False),
    ("a helper and a member defined from outside its namespace",
     "namespace ASL { namespace { constexpr int kSource = 1; } }\n",
     "int ASL::CPage::size() const { return kSource; }\n", False),
    ("a helper and a use in another namespace", "namespace ASL { namespace { int value(int n) { return n; } } }\n",
     "namespace UIF { int shown(const Cell& c) { return value(c); } }\n", True),
    ("a helper and a use in a namespace inside its own",
     "namespace app { namespace { int value(int n) { return n; } } }\n",
     "namespace app::inner { int shown() { return value(1); } }\n", False),
    ("a function outside an unnamed namespace and a call with an argument elsewhere",
     "namespace ASL { void traceLine(int) {} }\n", "namespace UIF { void show(const Cell& c) { traceLine(c); } }\n",
     False),
    ("a function outside an unnamed namespace and a call without arguments elsewhere",
     "namespace ASL { void traceLine() {} }\n", "namespace UIF { void show() { traceLine(); } }\n", True),
    ("one using-declaration spelt from two places",
     "namespace UICMirel1 { using builder::EWidget; EWidget a(); }\n",
     "using UICMirel1::builder::EWidget;\nEWidget b();\n", True),
    ("a using-declaration and an alias of one name for another thing",
     "namespace app { using builder::EWidget; EWidget a(); }\n",
     "namespace app { using EWidget = int; EWidget b(); }\n", False),
    ("a using-directive and a file below its namespace with another",
     "namespace app { using namespace parts; }\n",
     "namespace app { using namespace other; int b() { return value(2); } }\n", False),
    ("a using-directive and a file of another namespace", "namespace app { using namespace parts; }\n",
     "namespace ui { int b() { return value(2); } }\n", True),
    ("one using-directive at one place in both",
     "namespace app { namespace { using namespace parts; } int a() { return value(1); } }\n",
     "namespace app { namespace { using namespace parts; } int b() { return value(2); } }\n", True),
    ("a using-directive and a helper in the namespace it names",
     "namespace parts { namespace { int value(int n) { return n; } } }\n",
     "namespace app { using namespace parts; int b() { return value(2); } }\n", False),
    ("a macro removed again", "#include <cstdint>\n#define TWICE(x) ((x) * 2)\nint a() { return TWICE(1); }\n"
     "#undef TWICE\n", "int b() { return 2; }\n", True),
    ("a macro that uses the other's helper", "#include <cstdint>\n#define SHOWN value(1)\nint a() { return SHOWN; }\n"
     "#undef SHOWN\n", "namespace app { namespace { int value(int n) { return n; } } }\n", False),
]


def groups(files, *options):
    """The tool's groups of the files, in its order (a list of lists of
    names; a file compiled alone is a list of one)."""
    out = subprocess.run([sys.executable, str(TOOL), *options, "8", *map(str, files)], check=True,
                         capture_output=True, text=True).stdout
    return [[Path(p).name for p in line.split(" ", 1)[1].split(",")] for line in out.splitlines()]


class UnityGroups(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, text):
        path = Path(self.dir.name) / name
        path.write_text(text)
        return path

    def test_pairs(self):
        for what, first, second, together in PAIRS:
            with self.subTest(what):
                a = self.write("a.cpp", first)
                b = self.write("b.cpp", second)
                self.assertEqual(groups([a, b]), [["a.cpp", "b.cpp"]] if together else [["a.cpp"], ["b.cpp"]])

    def test_pairs_by_namespace(self):
        for what, first, second, together in NAMESPACE_PAIRS:
            with self.subTest(what):
                a = self.write("a.cpp", first)
                b = self.write("b.cpp", second)
                # A file with a using-directive may come first in its group.
                self.assertEqual(sorted(map(sorted, groups([a, b], "--namespaces", "--any-order"))),
                                 [["a.cpp", "b.cpp"]] if together else [["a.cpp"], ["b.cpp"]])

    def test_by_namespace_a_macro_left_defined_or_before_an_include_leaves_a_file_alone(self):
        kept = self.write("a.cpp", "#define TWICE(x) ((x) * 2)\nint a() { return TWICE(1); }\n")
        early = self.write("c.cpp", "#define ROW(x) x,\n#include \"rows.def\"\n#undef ROW\n")
        b = self.write("b.cpp", "int b() { return 2; }\n")
        for alone in (kept, early):
            with self.subTest(alone.name):
                self.assertEqual(groups([alone, b], "--namespaces", "--any-order"), [[alone.name], ["b.cpp"]])

    def test_by_namespace_files_with_a_using_directive_come_last(self):
        # The directive's file is given first, but joins after the file
        # below its namespace, which it would reach if before it.
        a = self.write("a.cpp", "namespace app { using namespace parts; }\n")
        b = self.write("b.cpp", "namespace app { int b() { return value(2); } }\n")
        self.assertEqual(groups([a, b], "--namespaces", "--any-order"), [["b.cpp", "a.cpp"]])

    def mixed_files(self):
        """A clash (b's constant is a's, e uses it), a using-directive (c's:
        it reaches the files after it), a file compiled alone (f) and files
        that meet nothing."""
        return [self.write("a.cpp", "namespace { int kA = 1; }\n"),
                self.write("b.cpp", "namespace { int kA = 2; }\n"),
                self.write("c.cpp", "using namespace app;\nint c() { return 3; }\n"),
                self.write("d.cpp", "int d() { return 4; }\n"),
                self.write("e.cpp", "int e() { return kA; }\n"),
                self.write("f.cpp", "#define F 6\nint f() { return F; }\n"),
                self.write("g.cpp", "int g() { return 7; }\n")]

    def test_the_groups_keep_the_files_order(self):
        # A clash, a using-directive and a file compiled alone each end a
        # group; a later file never joins an earlier group, so that the tests
        # keep their order.
        self.assertEqual(groups(self.mixed_files()),
                         [["a.cpp"], ["b.cpp", "c.cpp"], ["d.cpp", "e.cpp"], ["f.cpp"], ["g.cpp"]])

    def test_in_any_order_a_file_joins_the_first_group_it_can(self):
        # A file after a clash joins an earlier group; none joins a group
        # after its using-directive.
        self.assertEqual(groups(self.mixed_files(), "--any-order"),
                         [["a.cpp", "c.cpp"], ["b.cpp", "d.cpp", "g.cpp"], ["e.cpp"], ["f.cpp"]])

    def test_a_file_that_defines_a_macro_is_compiled_alone(self):
        a = self.write("a.cpp", "#define TWICE(x) ((x) * 2)\nint a() { return TWICE(1); }\n")
        b = self.write("b.cpp", "int b() { return 2; }\n")
        c = self.write("c.cpp", "int c() { return 3; }\n")
        self.assertEqual(groups([a, b, c]), [["a.cpp"], ["b.cpp", "c.cpp"]])

    def test_braces_split_by_the_preprocessor_leave_a_file_alone(self):
        a = self.write("a.cpp", "namespace app {\n#if ONE\n}\n#endif\n}\n")
        b = self.write("b.cpp", "int b() { return 2; }\n")
        self.assertEqual(groups([a, b]), [["a.cpp"], ["b.cpp"]])

    def test_a_group_holds_at_most_the_size(self):
        files = [self.write("f%02d.cpp" % i, "int f%02d() { return %d; }\n" % (i, i)) for i in range(10)]
        self.assertEqual(groups(files), [["f%02d.cpp" % i for i in range(8)], ["f08.cpp", "f09.cpp"]])

    def own(self, name, inside, before="", after=""):
        """A file with its code in a namespace of its own name."""
        return self.write(name + ".cpp", "#include <cstdint>\n%snamespace %s {\n%s}  // namespace %s\n%s" %
                          (before, name, inside, name, after))

    def test_with_own_namespaces_names_there_are_the_files_own(self):
        # Two fuzz targets with the same entry point, helper and
        # using-declarations, and a using-directive that reaches no other file.
        inside = "using vyxfuzz::check;\nusing namespace app;\nstatic int fuzzOneInput() { return 1; }\n" \
                 "namespace { int kLimit = 2; }\nREGISTER(fuzzOneInput);\n"
        a = self.own("a_fuzz", inside)
        b = self.own("b_fuzz", inside)
        self.assertEqual(groups([a, b], "--own-namespace", "--any-order"), [["a_fuzz.cpp", "b_fuzz.cpp"]])
        self.assertEqual(groups([a, b], "--own-namespace"), [["a_fuzz.cpp", "b_fuzz.cpp"]])
        self.assertEqual(groups([a, b], "--any-order"), [["a_fuzz.cpp"], ["b_fuzz.cpp"]])

    def test_with_own_namespaces_the_rest_of_a_file_is_looked_at_as_before(self):
        a = self.own("a_fuzz", "int run() { return kLimit; }\n", "static int kShared = 1;\n")
        # A file that names the other's namespace, two with the same name
        # before and after their own, and one whose code is in a namespace of
        # another name: each kept apart from the first.
        b = self.own("b_fuzz", "int run() { return a_fuzz::run(); }\n")
        c = self.own("c_fuzz", "int run() { return 3; }\n", "static int kShared = 3;\n")
        e = self.own("e_fuzz", "int run() { return 5; }\n", "", "static int kLimit = 5;\n")
        d = self.write("d_fuzz.cpp", "namespace other {\nint kShared = 4;\n}  // namespace other\n")
        for other in (b, c, e, d):
            with self.subTest(other.name):
                self.assertEqual(groups([a, other], "--own-namespace", "--any-order"),
                                 [["a_fuzz.cpp"], [other.name]])

    def test_test_files_in_their_own_namespaces_group_in_their_order(self):
        # Test files with the same fixture, constant and using-directive in an
        # unnamed namespace inside their own, which the second opens twice
        # (around a printer in a named namespace) to declare what the others
        # use; then two files that keep theirs in the global unnamed
        # namespace, which group as without the rule: d's constant is the
        # name the files before it use.
        def test_file(stem, reopened):
            inside = "namespace {\nclass Fixture : public ::testing::Test {};\nconstexpr int kLimit = 1;\n" \
                     "using namespace app;\n}  // namespace\n"
            tests = "TEST_F(Fixture, Runs) { EXPECT_EQ(kLimit, 1); }\n"
            if reopened:
                inside += "}  // namespace %s\nnamespace app {\nvoid PrintTo(const Cell&, std::ostream*);\n" \
                          "}  // namespace app\nnamespace %s {\nconstexpr int kAgain = 2;\n" % (stem, stem)
            else:
                tests += "TEST_F(Fixture, Again) { EXPECT_EQ(kAgain, 2); }\n"
            return self.own(stem, inside + tests)
        a = test_file("a_test", False)
        b = test_file("b_test", True)
        c = test_file("c_test", False)
        d = self.write("d_test.cpp", "namespace {\nconstexpr int kLimit = 2;\n}  // namespace\n"
                                     "TEST(Limit, Two) { EXPECT_EQ(kLimit, 2); }\n")
        e = self.write("e_test.cpp", "namespace {\nconstexpr int kOther = 3;\n}  // namespace\n"
                                     "TEST(Other, Three) { EXPECT_EQ(kOther, 3); }\n")
        names = ["a_test.cpp", "b_test.cpp", "c_test.cpp", "d_test.cpp", "e_test.cpp"]
        self.assertEqual(groups([a, b, c, d, e], "--own-namespace"), [names[:3], names[3:]])
        self.assertEqual(groups([a, b, c, d, e]), [names[:1], names[1:2], names[2:3], names[3:]])

    def test_test_files_of_one_name_in_their_own_namespaces_stay_apart(self):
        # Two folders' files of one name open the same namespace: they would
        # share its names.
        first = self.own("a_test", "namespace {\nconstexpr int kFirst = 1;\n}  // namespace\n")
        (Path(self.dir.name) / "other").mkdir()
        second = self.write("other/a_test.cpp", first.read_text().replace("kFirst", "kSecond"))
        third = self.own("b_test", "namespace {\nconstexpr int kThird = 3;\n}  // namespace\n")
        self.assertEqual(groups([first, second, third], "--own-namespace"),
                         [["a_test.cpp"], ["a_test.cpp", "b_test.cpp"]])


if __name__ == "__main__":
    unittest.main()
