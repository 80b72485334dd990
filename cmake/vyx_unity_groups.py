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

With --namespaces (the libraries'), each name is kept with the namespace it
is declared in, and each use with the namespaces its lookup searches: those
around it, and those of the class or namespace that qualifies the definition
it stands in ("void CPage::write()" in ASL searches ASL::CPage and ASL). A
name in an unnamed namespace is found only by a use below its namespace; one
outside any unnamed namespace also by a call with arguments from anywhere (the
arguments' namespaces are searched). A using-directive reaches the uses below
the namespace it stands in, in the files after it, except in a file that has
the same directive at the same place before it uses anything there; such
files come last among a library's. A file whose macros are all defined after
its last include and removed again before its end groups as any other, the
names in the macros counted as used anywhere.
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

# Words that are no names a lookup could find.
STATEMENT_WORDS = {"namespace", "return", "if", "else", "for", "while", "switch", "true", "false", "nullptr",
                   "this"}

USING_DIRECTIVE = " using namespace"
ALIAS = "\0"


class Unsupported(Exception):
    pass


def strip(text):
    """The text without comments and preprocessor lines; the macros it defines;
    its definitions, removals of macros and includes in their order."""
    out = []
    macros = []
    events = []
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
                events.append(("define", m.group(1), directive[m.end():]))
            elif re.match(r"#\s*undef\s+(\w+)", directive):
                events.append(("undef", re.match(r"#\s*undef\s+(\w+)", directive).group(1), ""))
            elif re.match(r"#\s*include\b", directive):
                events.append(("include", "", ""))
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
    return "".join(out), macros, events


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
    j = declarator_end(s)
    if not j:
        return names
    # An operator's name is "operator" with its symbols.
    if "operator" in s[:j]:
        at = len(s[:j]) - 1 - s[:j][::-1].index("operator")
        if at == 0 or s[at - 1] != "::":
            names.append("operator" + "".join(s[at + 1:j]))
        return names
    m = j - 1
    while m >= 0 and not re.fullmatch(r"[A-Za-z_]\w*", s[m]):
        m -= 1
    if m > 0 and s[m - 1] == "~":
        m -= 1
    if m >= 0 and (m == 0 or s[m - 1] != "::"):
        names.append(s[m])
    return names


def declarator_end(s):
    """The index of the first parenthesis, brace, bracket, equals sign,
    comma or semicolon outside angle brackets (what follows a declared name),
    or None."""
    depth = 0
    for j, t in enumerate(s):
        if t == "<":
            depth += 1
        elif t == ">" and depth:
            depth -= 1
        elif depth == 0 and t in ("(", "=", "[", ";", "{", ","):
            return j
    return None


# A use whose lookup may reach any namespace; a call with arguments, whose
# arguments' namespaces are searched too (for names outside unnamed ones).
ANY = "*"
ADL = "()"


def is_name(t):
    return re.fullmatch(r"[A-Za-z_]\w*", t) is not None


def qualifier(head):
    """The names that qualify what a namespace-scope declaration (head: its
    tokens up to its first brace or semicolon) declares, ["CPage"] for
    "void CPage::write(...)": the lookups in its body search their scopes too.
    None where that cannot be told."""
    s = list(head)
    i = 0
    while i < len(s):
        if s[i] == "[" and i + 1 < len(s) and s[i + 1] == "[":
            i = skip_balanced(s, i, "[", "]")
        elif s[i] == "template" and i + 1 < len(s) and s[i + 1] == "<":
            depth = 0
            j = i + 1
            while j < len(s):
                depth += {"<": 1, ">": -1}.get(s[j], 0)
                if depth == 0:
                    break
                j += 1
            i = j + 1
        else:
            break
    s = s[i:] + [";"]
    if any(t in ("decltype", "alignas", "__attribute__", "requires") for t in s):
        return None
    k = 0
    while k < len(s) and s[k] in DECL_SKIP:
        k += 1
    if k < len(s) and s[k] in ("struct", "class", "union", "enum"):
        j = k + 1
        if j < len(s) and s[j] in ("class", "struct"):
            j += 1
        chain = []
        while j < len(s) and is_name(s[j]) and s[j] != "final":
            chain.append(s[j])
            if s[j + 1] != "::":
                break
            j += 2
        return chain[:-1]
    if "operator" in s:
        m = s.index("operator")
    else:
        j = declarator_end(s)
        m = None if j is None else j - 1
        if m is None or m < 0 or not is_name(s[m]) or s[m] in KEYWORDS:
            return None
        if m > 0 and s[m - 1] == "~":
            m -= 1
    quals = []
    while m >= 2 and s[m - 1] == "::":
        k = m - 2
        if s[k] == ">":
            depth = 0
            while k >= 0:
                depth += {">": 1, "<": -1}.get(s[k], 0)
                if depth == 0:
                    break
                k -= 1
            k -= 1
        if k < 0 or not is_name(s[k]) or s[k] in KEYWORDS:
            break
        quals.insert(0, s[k])
        m = k
    return quals


def meaning_of(path, stmt):
    """What an alias or a using-declaration stands for, as comparable as its
    text allows: a using-declaration's name is looked up from the namespace it
    stands in outwards, so "builder::EWidget" in UICMirel1 and
    "UICMirel1::builder::EWidget" at global scope name one thing."""
    s = [t for t in stmt if t not in ("typename", "template", ";")]
    if len(s) > 2 and s[2] == "=":
        text = "".join(s[3:])
        if text.startswith("::") or text.startswith("std::"):
            return ("=", (), text)
        return ("=", tuple(path), text)
    text = "".join(s[1:])
    if text.startswith("::"):
        return ("using", (text[2:],))
    if text.startswith("std::"):
        return ("using", (text,))
    return ("using", tuple("".join(p + "::" for p in path[:k]) + text for k in range(len(path), -1, -1)))


def same_meaning(a, b):
    if a == b:
        return True
    # The innermost place both could mean is the same, and one of them can
    # mean nothing else: where it exists, both name it.
    return a[0] == b[0] == "using" and a[1][0] == b[1][0] and (len(a[1]) == 1 or len(b[1]) == 1)


def macros_kept_in(events):
    """Whether every macro the file defines is defined after its last include
    and removed again in it: then it reaches no other file of a group."""
    open_ = set()
    for kind, name, _ in events:
        if kind == "include" and open_:
            return False
        if kind == "define":
            open_.add(name)
        elif kind == "undef":
            open_.discard(name)
    return not open_ and not any(kind == "include" for kind, _, _ in
                                 events[next(i for i, e in enumerate(events) if e[0] == "define"):])


def scan(path, own_namespace=False, namespaces=False):
    """What the file declares at namespace scope and what it uses unqualified.
    With own_namespace, the names in a namespace of the file's own name (opened
    at global scope) are the file's alone and left out: the namespace's name
    stands for them, and a file that uses it shares no group with this one.
    With namespaces, each name is kept with the namespace it is declared in
    and each use with the namespaces its lookup searches, so that two files
    of different namespaces may each keep a helper of one name (without, every
    name is taken as if at global scope)."""
    stem = re.sub(r"\..*", "", path.replace("\\", "/").rsplit("/", 1)[-1])
    with open(path, encoding="utf-8", errors="replace") as f:
        text, macros, events = strip(f.read())
    macro_uses = set()
    if macros:
        if not namespaces or not macros_kept_in(events):
            raise Unsupported("defines " + ", ".join(macros))
        # A macro's text is used wherever the file expands it.
        for kind, _, body in events:
            if kind == "define":
                macro_uses.update(t for t in tokens(body) if is_name(t))
    toks = list(tokens(text))
    result = File()
    segments = []
    directives = []
    # One entry per open namespace (or linkage block): its names, and whether
    # it is an unnamed one.
    stack = []

    def where():
        if not namespaces:
            return (), False
        return tuple(n for names, _ in stack for n in names), any(unnamed for _, unnamed in stack)

    def locations(head):
        here, _ = where()
        if not namespaces:
            return {()}
        quals = qualifier(head)
        if quals is None:
            return {ANY}
        if not quals:
            return {here}
        return {here[:k] + tuple(quals) for k in range(len(here) + 1)}

    def record(stmt, body, start, end):
        here, internal = where()
        segments.append((start, end, locations(stmt[:-1])))
        if own_depth is not None:
            return
        for n in declared(stmt, body):
            if n == USING_DIRECTIVE:
                directives.append((here, "".join(stmt[2:-1]), start))
            elif ALIAS in n:
                name = n.split(ALIAS)[0]
                head = stmt
                while head and head[0] == "template":
                    head = head[1:]
                    if head and head[0] == "<":
                        head = head[skip_balanced(head, 0, "<", ">"):]
                result.aliases.setdefault(name, []).append((here, meaning_of(here, head)))
            else:
                result.decls.setdefault(n, []).append((here, internal))

    i = 0
    start = 0
    stmt = []
    # The depth at which the file's own namespace opened, if inside it.
    own_depth = None
    while i < len(toks):
        t = toks[i]
        if not stmt:
            start = i
        if t == "}":
            if stmt:
                raise Unsupported("unexpected }")
            if not stack:
                raise Unsupported("unbalanced }")
            stack.pop()
            if own_depth is not None and len(stack) < own_depth:
                own_depth = None
            i += 1
            continue
        if t == "{":
            if stmt and (stmt[0] == "namespace" or (stmt[0] == "extern" and len(stmt) == 2)) and \
               all(re.fullmatch(r"\w+|::|\"\"|inline", x) for x in stmt[1:]):
                segments.append((start, i + 1, {where()[0]}))
                if own_namespace and not stack and stmt == ["namespace", stem]:
                    own_depth = 1
                if stmt[0] == "extern":
                    stack.append(((), False))
                else:
                    # An inline namespace's names are found in the one around it.
                    names = tuple(x for k, x in enumerate(stmt[1:]) if is_name(x) and x != "inline" and
                                  (k == 0 or stmt[k] != "inline"))
                    stack.append((names, len(stmt) == 1))
                stmt = []
                i += 1
                continue
            end = skip_balanced(toks, i, "{", "}")
            body = toks[i:end]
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
            record(head + ["{"], body, start, i)
            stmt = []
            continue
        if t == "(":
            end = skip_balanced(toks, i, "(", ")")
            stmt.extend(toks[i:end])
            i = end
            continue
        if t == ";":
            record(stmt + [";"], None, start, i + 1)
            stmt = []
            i += 1
            continue
        stmt.append(t)
        i += 1
    if stack or stmt:
        raise Unsupported("unbalanced namespaces")
    if own_namespace:
        result.decls.setdefault(stem, []).append(((), False))
    covered = [None] * len(toks)
    for a, b, locs in segments:
        for k in range(a, min(b, len(toks))):
            covered[k] = locs
    used_before = [set() for _ in directives]
    for k in unqualified_uses(toks):
        locs = {ANY} if covered[k] is None else set(covered[k])
        for d, (where_, nominated, at) in enumerate(directives):
            if k < at and toks[k] not in KEYWORDS | STATEMENT_WORDS:
                used_before[d] |= locs
            # A using-directive brings the names of the namespace it names
            # into the lookups below the namespace it stands in.
            if reaches(locs, where_):
                if nominated.startswith("::"):
                    locs.add(tuple(nominated[2:].split("::")))
                else:
                    locs |= {where_[:j] + tuple(nominated.split("::")) for j in range(len(where_) + 1)}
        if k + 1 < len(toks) and (toks[k + 1] == "<" or (toks[k + 1] == "(" and toks[k + 2] != ")")):
            locs.add(ADL)
        result.uses.setdefault(toks[k], set()).update(locs)
    for name in macro_uses:
        result.uses.setdefault(name, set()).add(ANY)
    for d, (where_, nominated, _) in enumerate(directives):
        result.directives.append((where_, nominated, reaches(used_before[d], where_)))
    return result


def unqualified_uses(toks):
    """The indices of the names the tokens use unqualified: a member (after
    "." or "->") or a name qualified by a namespace or a class (after "::"
    that follows a name or a template's arguments) is looked up where its
    qualifier says, and no namespace-scope name of another file of the group
    can be found in its stead; one after a leading "::" is looked up at global
    scope, where the unnamed namespace's names are found too."""
    used = []
    for k, t in enumerate(toks):
        if not is_name(t):
            continue
        before = toks[k - 1] if k else ""
        if before in (".", "->"):
            continue
        if before == "::" and k >= 2 and (toks[k - 2] == ">" or (is_name(toks[k - 2]) and
                                                               toks[k - 2] not in KEYWORDS)):
            continue
        used.append(k)
    return used


def reaches(locs, path, external=False):
    """Whether a use looked up in any of locs can find a name of path (one
    outside an unnamed namespace, if external)."""
    return ANY in locs or (external and ADL in locs) or \
        any(loc[:len(path)] == path for loc in locs if isinstance(loc, tuple))


class File:
    """What one file (or a group) declares and uses: its names with the
    namespace of each (and whether in an unnamed one), its aliases with what
    they stand for, the names it uses with the namespaces their lookups
    search, and the namespaces where it has a using-directive."""

    def __init__(self):
        self.decls = {}
        self.aliases = {}
        self.uses = {}
        self.directives = []

    def add(self, other):
        for mine, theirs in ((self.decls, other.decls), (self.aliases, other.aliases)):
            for name, entries in theirs.items():
                mine.setdefault(name, []).extend(entries)
        for name, locs in other.uses.items():
            self.uses.setdefault(name, set()).update(locs)
        self.directives.extend(other.directives)

    def clashes(self, other):
        """Whether other, compiled after self in one file, could find one of
        self's names, or self one of other's, or other's names be reached by
        self's using-directives."""
        for name, entries in other.decls.items():
            # One name twice in one namespace.
            if any(path == mine for path, _ in entries for mine, _ in self.decls.get(name, ())):
                return True
        for a, b in ((self, other), (other, self)):
            for name, entries in a.decls.items():
                locs = b.uses.get(name)
                # A function outside an unnamed namespace may be found from
                # anywhere through the namespace of a call's argument.
                if locs and any(reaches(locs, path, not internal) for path, internal in entries):
                    return True
            for name, entries in a.aliases.items():
                locs = b.uses.get(name)
                if not locs or not any(reaches(locs, path) for path, _ in entries):
                    continue
                theirs = b.aliases.get(name)
                if name in b.decls or not theirs or \
                   not all(same_meaning(m, n) for _, m in entries for _, n in theirs):
                    return True
        # A using-directive reaches what comes after it, unless that has the
        # same one, at the same place, before it uses anything there.
        for path, nominated, _ in self.directives:
            if any(reaches(locs, path) for locs in other.uses.values()) and \
               (path, nominated, False) not in other.directives:
                return True
        return False


def main():
    args = sys.argv[1:]
    own = "--own-namespace" in args
    if own:
        args.remove("--own-namespace")
    namespaces = "--namespaces" in args
    if namespaces:
        args.remove("--namespaces")
    if args and args[0] == "--any-order":
        any_order(int(args[1]), args[2:], own, namespaces)
        return
    size = int(args[0])
    # The groups take the files in the order given, each group the next few:
    # one after the other the groups keep the files' order, and so the order
    # in which a test program's tests are registered and run.
    current = None
    for path in args[1:]:
        try:
            f = scan(path, own, namespaces)
        except (Unsupported, RecursionError, ValueError, IndexError) as e:
            print("compiled alone: %s: %s" % (path, e), file=sys.stderr)
            emit(current)
            current = None
            emit({"files": [path]})
            continue
        if current is None or len(current["files"]) >= size or current["all"].clashes(f):
            emit(current)
            current = {"files": [], "all": File()}
        current["files"].append(path)
        current["all"].add(f)
    emit(current)


def any_order(size, paths, own=False, namespaces=False):
    """Groups whose files need not keep their order (a library's): each file
    joins the first group it meets no name of, the groups printed in the
    order of their first files."""
    groups = []
    scanned = []
    for path in paths:
        try:
            scanned.append((path, scan(path, own, namespaces)))
        except (Unsupported, RecursionError, ValueError, IndexError) as e:
            print("compiled alone: %s: %s" % (path, e), file=sys.stderr)
            scanned.append((path, None))
    # The files with a using-directive come last: they take no file after
    # them that lacks the same directive, but may follow any.
    if namespaces:
        scanned.sort(key=lambda s: s[1] is not None and bool(s[1].directives))
    for path, f in scanned:
        if f is None:
            groups.append({"files": [path], "all": None})
            continue
        for group in groups:
            # A file joins at a group's end: the using-directives of the
            # files before it reach it, its own reach none of them.
            if group["all"] is not None and len(group["files"]) < size and not group["all"].clashes(f):
                group["files"].append(path)
                group["all"].add(f)
                break
        else:
            groups.append({"files": [path], "all": File()})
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
        namespaces = "--namespaces" in sys.argv
        for p in [a for a in sys.argv[2:] if a not in ("--own-namespace", "--namespaces")]:
            try:
                f = scan(p, own, namespaces)
                print(p, sorted(f.decls.items()), f.aliases, f.directives)
            except Unsupported as e:
                print(p, "UNSUPPORTED", e)
        sys.exit(0)
    main()
