#!/usr/bin/env python3
"""Finds file-scope names two files of one unity batch both define.

usage: UnityBatchCheck.py <Unity folder of a target>...

A name a .cpp keeps to itself (in an anonymous namespace, or static at file
scope) is shared with every file after it in its batch. The compiler refuses
two definitions with one signature, but two functions of one name with
different parameters become one overload set, and a call may then take the
neighbour's. Each such name is printed with its files; the exit status is 1
when there is one. Lists files by name, so cmake/UnityBuild.cmake's skip
list can take the later file out of the batches.
"""
import collections
import pathlib
import re
import sys

KEYWORDS = set("""if for while switch return sizeof alignof decltype static_assert catch
    new delete operator template typename using namespace struct class enum union
    const constexpr static inline auto void int char bool long short unsigned signed
    double float size_t std noexcept""".split())


def strip(source):
    """The source without comments, literals' contents, attributes and preprocessor lines."""
    source = re.sub(r"//[^\n]*", "", source)
    source = re.sub(r"/\*.*?\*/", "", source, flags=re.S)
    source = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', source, flags=re.S)
    source = re.sub(r'"(\\.|[^"\\\n])*"', '""', source)
    source = re.sub(r"'(\\.|[^'\\\n])*'", "''", source)
    # Attributes name no entity: "[[gnu::target(...)]]" is no function "target".
    source = re.sub(r"\[\[.*?\]\]", "", source, flags=re.S)
    return re.sub(r"^\s*#[^\n]*(\\\n[^\n]*)*", "", source, flags=re.M)


def declared_name(statement):
    """The name a namespace-scope declaration or definition introduces."""
    head = statement.split("=")[0]
    kind = re.match(r"^(?:template\s*<.*?>\s*)?(?:struct|class|enum(?:\s+class)?|union)\s+([A-Za-z_]\w*)",
                    statement)
    if kind:
        return kind.group(1)
    alias = re.match(r"^using\s+([A-Za-z_]\w*)\s*=", statement)
    if alias:
        return alias.group(1)
    if statement.startswith("using "):
        return None
    function = re.search(r"([A-Za-z_]\w*)\s*\(", head)
    if function and function.group(1) not in KEYWORDS and "operator" not in head:
        return function.group(1)
    variable = re.search(r"([A-Za-z_]\w*)\s*(\[[^\]]*\]\s*)*$", head.strip())
    if variable and variable.group(1) not in KEYWORDS:
        return variable.group(1)
    return None


def file_scope_names(path):
    """The names of internal linkage a .cpp defines at namespace scope."""
    text = strip(path.read_text(errors="ignore"))
    names = set()
    scopes = []  # "anonymous", "named" or "other" for each open brace
    statement = ""
    last = 0
    for brace in re.finditer(r"[{};]", text):
        piece = text[last:brace.start()]
        last = brace.end()
        at_namespace_scope = all(scope != "other" for scope in scopes)
        if at_namespace_scope:
            statement += piece
            flat = " ".join(statement.split())
            internal = "anonymous" in scopes or re.match(r"^(template\s*<.*?>\s*)?static\b", flat)
            name = declared_name(flat) if internal and flat else None
            if name:
                names.add(name)
        if brace.group() == "{":
            flat = " ".join((statement if at_namespace_scope else piece).split())
            if at_namespace_scope and re.search(r"(^|\s)namespace\s*$", flat):
                scopes.append("anonymous")
            elif at_namespace_scope and re.search(r"(^|\s)namespace\s+[\w:]+\s*$", flat):
                scopes.append("named")
            else:
                scopes.append("other")
        elif brace.group() == "}" and scopes:
            scopes.pop()
        statement = ""
    return names


def batches(folders):
    for unity in sorted(u for folder in folders for u in pathlib.Path(folder).glob("unity_*_cxx.cxx")):
        files = re.findall(r'#include "([^"]+)"', unity.read_text())
        yield unity, [pathlib.Path(f) for f in files]


def main(folders):
    clashes = 0
    for unity, files in batches(folders):
        owner = {}
        for path in files:
            for name in sorted(file_scope_names(path)):
                if name in owner:
                    clashes += 1
                    print(f"{unity}: {name} is defined by both {owner[name]} and {path}")
                else:
                    owner[name] = path
    if clashes:
        print(f"{clashes} shared name(s): rename one, or list the later file in cmake/UnityBuild.cmake")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
