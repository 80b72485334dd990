#!/usr/bin/env python3
"""vyx_unity_groups.py <size> <file>...: splits a target's source files into
groups of at most <size> files that can be compiled as one translation unit.

Two files go into one group only if no name declared at namespace scope in
one (a type, a function, a variable, a constant, an alias, an enumerator of a
plain enum, whether in an unnamed namespace or not) is used unqualified in
the other: such names have internal linkage in every file, and together they
would clash or, worse, overload each other without a word. A member (after
"." or "->") and a name after a namespace or a class ("ns::name") are looked
up where they say, never among another file's names. An alias or a
using-declaration may stand in several files of a group where it means the
same. Each group takes the next files in the order given, so that the groups
one after the other keep the files' order (and a test program's tests theirs).
A file with a using-directive at namespace scope ends its group (the
directive reaches the files after it); a file that defines a macro, or whose
braces cannot be followed through its preprocessor branches, is compiled
alone. The names come from the file's own text: what its headers declare is
not looked at.

Prints one line per group, in order: "G <file>,<file>..." for a group of
several files, "S <file>" for a file compiled alone. With --any-order before
the size, the files need not keep their order (a library's): each joins the
first group it can. With --own-namespace (the fuzz targets', each a file of
its own name with all its code in a namespace of that name; the test files,
each with its unnamed namespace and the tests after it in one), a file's
names in a namespace of its own name, wherever the file opens it at global
scope, are its alone: no other file opens that namespace, and one that names
it (or has the same name) shares no group with the file. The rest of the file
is looked at as without the option.
"""
import re
import sys

TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delim>[^(\s]*)\((?:.|\n)*?\)(?P=delim)")
  | (?P<str>"(?:\\.|[^"\\\n])*")
  | (?P<chr>'(?:\\.|[^'\\\n])+')
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<op>::|->|\S)
""", re.VERBOSE)

DECL_SKIP = {"static", "inline", "constexpr", "constinit", "const", "extern", "thread_local",
             "volatile", "unsigned", "signed", "typename", "mutable", "consteval", "explicit",
             "friend", "virtual", "register", "alignas", "noexcept", "decltype"}


# Words that may stand before a leading "::" (which is no qualifier then).
KEYWORDS = {"alignas", "alignof", "auto", "bool", "case", "char", "class", "co_await", "co_return",
            "co_yield", "const", "constexpr", "consteval", "constinit", "decltype", "delete", "do",
            "double", "else", "enum", "explicit", "extern", "float", "friend", "inline", "int", "long",
            "mutable", "new", "noexcept", "operator", "private", "protected", "public", "register",
            "requires", "return", "short", "signed", "sizeof", "static", "struct", "template",
            "thread_local", "throw", "typedef", "typename", "union", "unsigned", "using", "virtual",
            "void", "volatile"}

USING_DIRECTIVE = " using namespace"
ALIAS = "\0"


class Unsupported(Exception):
    pass


def strip(text):
    """The text without comments and preprocessor lines; the macros it defines."""
    out = []
    macros = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            directive = text[i:k]
            m = re.match(r"#\s*define\s+(\w+)", directive)
            if m:
                macros.append(m.group(1))
            out.append("\n")
            i = k + 1
            line_start = True
            continue
        line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            i = n if k < 0 else k + 2
            out.append(" ")
            continue
        if c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.compile(r'R"([^(\s]*)\(').match(text, i)
            if m:
                end = text.find(")" + m.group(1) + '"', m.end())
                if end < 0:
                    raise Unsupported("raw string")
                out.append('""')
                i = end + len(m.group(1)) + 2
                continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A string or character literal (a digit separator is not one).
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == "\\":
                    j += 1
                elif text[j] == "\n":
                    raise Unsupported("unterminated literal")
                j += 1
            out.append(c + c)
            i = j + 1
            continue
        if c == "\n":
            line_start = True
        out.append(c)
        i += 1
    return "".join(out), macros


def tokens(text):
    for m in TOKEN.finditer(text):
        yield m.group(0)


def skip_balanced(toks, i, open_tok, close_tok):
    """Index after the token that closes toks[i] (== open_tok)."""
    depth = 0
    while i < len(toks):
        if toks[i] == open_tok:
            depth += 1
        elif toks[i] == close_tok:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise Unsupported("unbalanced " + open_tok)


def declared(stmt, body):
    """The names one namespace-scope declaration declares (stmt: its tokens up
    to its first brace or semicolon; body: the tokens of that brace's block)."""
    names = []
    i = 0
    while i < len(stmt) and stmt[i] == "template":
        if i + 1 < len(stmt) and stmt[i + 1] == "<":
            depth = 0
            j = i + 1
            while j < len(stmt):
                if stmt[j] == "<":
                    depth += 1
                elif stmt[j] == ">":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            i = j + 1
        else:
            i += 1
    s = stmt[i:]
    if not s:
        return names
    if s[0] in ("static_assert", ";"):
        return names
    if re.fullmatch(r"[A-Z][A-Z0-9_]*", s[0]) and len(s) > 1 and s[1] == "(":
        # A macro at namespace scope (a test, a test suite's instantiation):
        # its arguments name what it makes.
        if s[0].startswith("INSTANTIATE") or s[0].startswith("TYPED_TEST_SUITE") or s[0].startswith("REGISTER"):
            args = [t for t in s[2:] if re.fullmatch(r"\w+", t)]
            names.append(s[0] + ":" + ":".join(args[:2]))
        return names
    if s[0] == "using":
        if len(s) > 1 and s[1] == "namespace":
            names.append(USING_DIRECTIVE)
            return names
        # An alias or a using-declaration may be repeated with the same
        # meaning: its name goes with what it stands for.
        if len(s) > 2 and s[2] == "=":
            names.append(s[1] + ALIAS + " ".join(s[3:]))
        else:
            ids = [t for t in s[1:] if re.fullmatch(r"[A-Za-z_]\w*", t)]
            if ids:
                names.append(ids[-1] + ALIAS + " ".join(s[1:]))
        return names
    if s[0] == "namespace":
        # An alias (a namespace's own name opens a block, not handled here).
        if len(s) > 1:
            names.append(s[1])
        return names
    if s[0] == "typedef":
        ids = [t for t in s if re.fullmatch(r"[A-Za-z_]\w*", t)]
        if ids:
            names.append(ids[-1])
        return names
    k = 0
    while k < len(s) and s[k] in DECL_SKIP:
        k += 1
    if k < len(s) and s[k] in ("struct", "class", "union", "enum"):
        is_enum = s[k] == "enum"
        scoped = is_enum and k + 1 < len(s) and s[k + 1] in ("class", "struct")
        j = k + (2 if scoped else 1)
        while j < len(s) and s[j] in ("[", "alignas"):
            j += 1
        if j < len(s) and re.fullmatch(r"[A-Za-z_]\w*", s[j]) and s[j] != "final":
            if j + 1 < len(s) and s[j + 1] == "::":
                pass  # the definition of a member class declared elsewhere
            else:
                names.append(s[j])
        if is_enum and not scoped and body:
            # The enumerators of a plain enum are the namespace's names.
            depth = 0
            prev = None
            for t in body:
                if t in ("(", "{", "["):
                    depth += 1
                elif t in (")", "}", "]"):
                    depth -= 1
                elif depth == 1 and prev in ("{", ",") and re.fullmatch(r"[A-Za-z_]\w*", t):
                    names.append(t)
                prev = t
        return names
    # A function or a variable: the name before the first parenthesis, brace,
    # bracket or equals sign at the outermost level of angle brackets.
    depth = 0
    for j, t in enumerate(s):
        if t == "<":
            depth += 1
        elif t == ">" and depth:
            depth -= 1
        elif depth == 0 and t in ("(", "=", "[", ";", "{", ","):
            if j == 0:
                break
            # An operator's name is "operator" with its symbols.
            if "operator" in s[:j]:
                at = len(s[:j]) - 1 - s[:j][::-1].index("operator")
                if at == 0 or s[at - 1] != "::":
                    names.append("operator" + "".join(s[at + 1:j]))
                break
            m = j - 1
            while m >= 0 and not re.fullmatch(r"[A-Za-z_]\w*", s[m]):
                m -= 1
            if m > 0 and s[m - 1] == "~":
                m -= 1
            if m >= 0 and (m == 0 or s[m - 1] != "::"):
                names.append(s[m])
            break
    return names


def scan(path, own_namespace=False):
    """The names the file declares at namespace scope. With own_namespace,
    those in a namespace of the file's own name (opened at global scope) are
    the file's alone and left out: the namespace's name stands for them, and
    a file that uses it shares no group with this one."""
    stem = re.sub(r"\..*", "", path.replace("\\", "/").rsplit("/", 1)[-1])
    with open(path, encoding="utf-8", errors="replace") as f:
        text, macros = strip(f.read())
    if macros:
        raise Unsupported("defines " + ", ".join(macros))
    toks = list(tokens(text))
    names = set()
    hidden = set()
    i = 0
    stmt = []
    ns_depth = 0
    # The depth at which the file's own namespace opened, if inside it.
    own_depth = None
    while i < len(toks):
        t = toks[i]
        if t == "}":
            if stmt:
                raise Unsupported("unexpected }")
            ns_depth -= 1
            if own_depth is not None and ns_depth < own_depth:
                own_depth = None
            if ns_depth < 0:
                raise Unsupported("unbalanced }")
            i += 1
            continue
        if t == "{":
            if stmt and (stmt[0] == "namespace" or (stmt[0] == "extern" and len(stmt) == 2)) and \
               all(re.fullmatch(r"\w+|::|\"\"|inline", x) for x in stmt[1:]):
                if own_namespace and ns_depth == 0 and stmt == ["namespace", stem]:
                    own_depth = 1
                ns_depth += 1
                stmt = []
                i += 1
                continue
            end = skip_balanced(toks, i, "{", "}")
            body = toks[i:end]
            (names if own_depth is None else hidden).update(declared(stmt + ["{"], body))
            head = stmt
            i = end
            # A class, an enum or an initialiser goes on to its semicolon; a
            # function's (or a macro's test's) body ends the declaration.
            k = 0
            while k < len(head) and head[k] in DECL_SKIP | {"template"}:
                k += 1
            assigns = False
            depth = 0
            for k, t in enumerate(head):
                if t in ("(", "["):
                    depth += 1
                elif t in (")", "]"):
                    depth -= 1
                elif t == "=" and depth == 0 and (k == 0 or head[k - 1] != "operator"):
                    assigns = True
            if assigns or (k < len(head) and head[k] in ("struct", "class", "union", "enum")) or \
               (head and head[-1] != ")" and "(" not in head and head[0] != "template" and
                not re.fullmatch(r"[A-Z][A-Z0-9_]*", head[0])):
                while i < len(toks) and toks[i] != ";":
                    if toks[i] in ("{", "("):
                        i = skip_balanced(toks, i, toks[i], "}" if toks[i] == "{" else ")")
                        continue
                    i += 1
                i += 1
            elif i < len(toks) and toks[i] == ";":
                i += 1
            stmt = []
            continue
        if t == "(":
            end = skip_balanced(toks, i, "(", ")")
            stmt.extend(toks[i:end])
            i = end
            continue
        if t == ";":
            (names if own_depth is None else hidden).update(declared(stmt + [";"], None))
            stmt = []
            i += 1
            continue
        stmt.append(t)
        i += 1
    if ns_depth != 0 or stmt:
        raise Unsupported("unbalanced namespaces")
    if own_namespace:
        names.add(stem)
    directive = USING_DIRECTIVE in names
    names.discard(USING_DIRECTIVE)
    aliases = {}
    for n in [n for n in names if ALIAS in n]:
        names.discard(n)
        name, meaning = n.split(ALIAS)
        if aliases.get(name, meaning) != meaning:
            names.add(name)
        aliases[name] = meaning
    for name in names:
        aliases.pop(name, None)
    return File(names, aliases, unqualified_uses(toks), directive)


def unqualified_uses(toks):
    """The names the tokens use unqualified: a member (after "." or "->")
    or a name qualified by a namespace or a class (after "::" that follows a
    name or a template's arguments) is looked up where its qualifier says,
    and no namespace-scope name of another file of the group can be found in
    its stead; one after a leading "::" is looked up at global scope, where
    the unnamed namespace's names are found too."""
    used = set()
    for k, t in enumerate(toks):
        if not re.fullmatch(r"[A-Za-z_]\w*", t):
            continue
        before = toks[k - 1] if k else ""
        if before in (".", "->"):
            continue
        if before == "::" and k >= 2 and (toks[k - 2] == ">" or (re.fullmatch(r"[A-Za-z_]\w*", toks[k - 2]) and
                                                               toks[k - 2] not in KEYWORDS)):
            continue
        used.add(t)
    return used


class File:
    """What one file declares and uses: its names, its aliases (with what
    they stand for), the names it uses, and whether it has a using-directive."""

    def __init__(self, names, aliases, used, directive):
        self.names = names
        self.aliases = aliases
        self.used = used
        self.directive = directive

    def add(self, other):
        self.names |= other.names
        for name, meaning in other.aliases.items():
            if self.aliases.get(name, meaning) != meaning:
                self.names.add(name)
            self.aliases[name] = meaning
        self.used |= other.used
        self.directive = self.directive or other.directive

    def clashes(self, other):
        if self.names & (other.names | other.used) or other.names & self.used:
            return True
        for a, b in ((self, other), (other, self)):
            for name, meaning in a.aliases.items():
                if name in b.used and b.aliases.get(name) != meaning:
                    return True
        return False


def main():
    args = sys.argv[1:]
    own = "--own-namespace" in args
    if own:
        args.remove("--own-namespace")
    if args and args[0] == "--any-order":
        any_order(int(args[1]), args[2:], own)
        return
    size = int(args[0])
    # The groups take the files in the order given, each group the next few:
    # one after the other the groups keep the files' order, and so the order
    # in which a test program's tests are registered and run.
    current = None
    for path in args[1:]:
        try:
            f = scan(path, own)
        except (Unsupported, RecursionError, ValueError) as e:
            print("compiled alone: %s: %s" % (path, e), file=sys.stderr)
            emit(current)
            current = None
            emit({"files": [path]})
            continue
        if current is None or len(current["files"]) >= size or current["all"].clashes(f) or \
           current["all"].directive:
            emit(current)
            current = {"files": [], "all": File(set(), {}, set(), False)}
        current["files"].append(path)
        current["all"].add(f)
    emit(current)


def any_order(size, paths, own=False):
    """Groups whose files need not keep their order (a library's): each file
    joins the first group it meets no name of, the groups printed in the
    order of their first files."""
    groups = []
    for path in paths:
        try:
            f = scan(path, own)
        except (Unsupported, RecursionError, ValueError) as e:
            print("compiled alone: %s: %s" % (path, e), file=sys.stderr)
            groups.append({"files": [path], "all": None})
            continue
        for group in groups:
            # A using-directive reaches the files after it: none joins its
            # group after it.
            if group["all"] is not None and len(group["files"]) < size and not group["all"].directive and \
               not group["all"].clashes(f):
                group["files"].append(path)
                group["all"].add(f)
                break
        else:
            groups.append({"files": [path], "all": File(set(), {}, set(), False)})
            groups[-1]["all"].add(f)
    for group in groups:
        emit(group)


def emit(group):
    if group is None:
        return
    if len(group["files"]) == 1:
        print("S " + group["files"][0])
    else:
        print("G " + ",".join(group["files"]))


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--names":
        own = "--own-namespace" in sys.argv
        for p in [a for a in sys.argv[2:] if a != "--own-namespace"]:
            try:
                f = scan(p, own)
                print(p, sorted(f.names), f.aliases, f.directive)
            except Unsupported as e:
                print(p, "UNSUPPORTED", e)
        sys.exit(0)
    main()
