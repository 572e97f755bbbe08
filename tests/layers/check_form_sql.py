#!/usr/bin/env python3
"""The statements over the form tables live in forms/.

Windows, the exchange, printing and the shared layer compose no SQL over a
form table (the entry-screen data tables the form catalogue names: every
FORM_NAME of VHO_TORB_FORMS in data/reference.sql), LEA_FORMS_STATUS,
TORB_FORM_NOTES or the certification answers, TorbLeaNotes: such statements
are form operations (docs/architecture.md,
"Form operations"). This check reads the program's own sources outside
forms/ and fails on every statement that names such a table where SQL takes
a table.

What counts as a statement: the string literals of one C++ statement (up to
a ';', '{' or '}' outside literals and comments), joined. It is SQL when it
holds a verb (SELECT, INSERT, UPDATE, DELETE, REPLACE, CREATE, DROP, ALTER),
and it names a form table when the name (any letter case, optionally after a
schema such as other., optionally quoted) follows FROM, JOIN, INTO, UPDATE or
TABLE. So "SELECT * FROM " << Table("Tax") is found, while a form's name
bound as a value or shown in a message is not. A name that reaches SQL only
through a variable cannot be seen here; the rule still holds for it.

Not read: forms/ itself; components/ (plug-in libraries that read on
connections of their own and link nothing of the program); tools/, which
builds the databases; tests/, bench/ and fuzz/, whose fixtures write rows.

  check_form_sql.py <source tree>      checks the tree (exit 1 on a finding)
  check_form_sql.py --self-test        checks the checker on known snippets
"""

import os
import re
import sys

# The program's own source folders outside forms/.
CHECKED = ["app", "core", "platform", "startup", "mainwindow", "dataentry", "exchange", "printing", "controls"]
ALWAYS = ["LEA_FORMS_STATUS", "TORB_FORM_NOTES", "TorbLeaNotes"]

TOKEN = re.compile(
    r'//[^\n]*|/\*.*?\*/'                  # comments
    r'|R"(?P<delim>[^(\s]*)\((?P<raw>.*?)\)(?P=delim)"'  # raw strings
    r'|"(?P<text>(?:\\.|[^"\\\n])*)"'       # strings
    r"|'(?:\\.|[^'\\\n])*'"                # characters
    r'|[;{}]', re.S)
VERB = re.compile(r"\b(SELECT|INSERT|UPDATE|DELETE|REPLACE|CREATE|DROP|ALTER)\b", re.I)
SQL_QUOTED = re.compile(r"'(?:[^']|'')*'")


def form_tables(root):
    names = set(ALWAYS)
    for data in ("data/reference.sql", "data/schema.sql"):
        path = os.path.join(root, data)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for columns, values in re.findall(
                r"INSERT\s+INTO\s+VHO_TORB_FORMS\s*\(([^)]*)\)\s*VALUES\s*\((.*?)\);", text, re.I | re.S):
            column_list = [c.strip().upper() for c in columns.split(",")]
            value_list = re.findall(r"'(?:[^']|'')*'|[^,\s][^,]*", values)
            if "FORM_NAME" in column_list and len(value_list) == len(column_list):
                name = value_list[column_list.index("FORM_NAME")].strip()
                if name.startswith("'"):
                    names.add(name[1:-1].replace("''", "'"))
    return names


def statements(source):
    """(line, joined literal text) of each C++ statement that holds literals."""
    parts, start = [], None
    for m in TOKEN.finditer(source):
        token = m.group(0)
        if token in (";", "{", "}"):
            if parts:
                yield start, " ".join(parts)
            parts, start = [], None
        elif m.group("raw") is not None or m.group("text") is not None:
            if start is None:
                start = source.count("\n", 0, m.start()) + 1
            parts.append(m.group("raw") if m.group("raw") is not None else m.group("text"))
    if parts:
        yield start, " ".join(parts)


def finder(names):
    alternatives = "|".join(re.escape(n) for n in sorted(names, key=len, reverse=True))
    return re.compile(r"\b(?:FROM|JOIN|INTO|UPDATE|TABLE)\s+(?:(?:IF\s+(?:NOT\s+)?EXISTS\s+)|(?:OR\s+\w+\s+))?"
                      r"(?:[\"`\[]?\w+[\"`\]]?\.)?[\"`\[]?(" + alternatives + r")[\"`\]]?(?![\w.])", re.I)


def findings_in(source, table_at):
    found = []
    for line, text in statements(source):
        sql = SQL_QUOTED.sub("''", text)  # values in SQL quotes name no table
        if VERB.search(sql):
            hit = table_at.search(sql)
            if hit:
                found.append((line, hit.group(1), text))
    return found


def check(root):
    names = form_tables(root)
    if "Tax" not in names or len(names) < 20:
        print("check_form_sql: the form catalogue of data/reference.sql was not read", file=sys.stderr)
        return 2
    table_at = finder(names)
    count = 0
    for folder in CHECKED:
        for directory, _, files in sorted(os.walk(os.path.join(root, folder))):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    source = f.read()
                for line, table, text in findings_in(source, table_at):
                    count += 1
                    print(f"{os.path.relpath(path, root)}:{line}: SQL over the table {table} outside forms/: "
                          f"{text[:120]}")
    if count:
        print(f"{count} statement(s) over form tables outside forms/: make them form operations "
              "(docs/architecture.md, \"Form operations\").")
        return 1
    return 0


def self_test():
    table_at = finder({"Tax", "CS_BA", "ATT_SD"} | set(ALWAYS))
    found = [
        'q << "SELECT * FROM " << Table("Tax") << " WHERE COUNTY_ID = " << db::Param(c);',
        'conn.Execute("delete from lea_forms_status where a = ?", {v});',
        'q << "UPDATE other.TORB_FORM_NOTES SET FORM_NOTE = ?";',
        'run(R"(select 1 from "ATT_SD" where 0)");',
        'conn.Execute("INSERT OR IGNORE INTO cs_ba (a) VALUES (?)", {v});',
        'q << "SELECT 1 FROM main.KRN_LEAS k JOIN Tax t ON t.COUNTY_ID = k.COUNTY_ID";',
        'const char* kSql =\n    "SELECT a "\n    "FROM Tax";',
        'copy.Execute("DROP TABLE IF EXISTS Tax");',
        'q << "SELECT * FROM TorbLeaNotes WHERE COUNTY_ID = " << Param(c);',
    ]
    passed = [
        'conn.Execute("UPDATE EXPORT_FILE_INFO SET a = ? WHERE form_group_name = ?", {v, Variant("CS_BA")});',
        '// q << "SELECT * FROM Tax";\nint a = 1;',
        '/* DELETE FROM Tax */ int a = 1;',
        'ui::MsgBox("Property Tax");',
        'q << "SELECT * FROM TaxRates";',
        'q << "SELECT * FROM KRN_LEAS WHERE TYPE = \'Tax\'";',
        'q << "SELECT * FROM " << table << " WHERE 0";',
        'names.push_back("Tax");',
        'q << "SELECT Tax.COUNTY_ID FROM KRN_LEAS";',
    ]
    failures = 0
    for snippet in found:
        if not findings_in(snippet, table_at):
            print("self-test: not found: " + snippet)
            failures += 1
    for snippet in passed:
        if findings_in(snippet, table_at):
            print("self-test: found wrongly: " + snippet)
            failures += 1
    here = os.path.dirname(os.path.abspath(__file__))
    catalogue = form_tables(os.path.join(here, "..", ".."))
    for name in ("Tax", "CS_BA", "AttSuppIns", "COUNTYMODEL", "LEA_FORMS_STATUS", "TORB_FORM_NOTES", "TorbLeaNotes"):
        if name not in catalogue:
            print("self-test: the catalogue lacks " + name)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(check(sys.argv[1]))
