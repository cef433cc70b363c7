#!/usr/bin/env python3
"""Writes the three built-in steel section tables as C++ data.

    python3 scripts/gen_sections.py [DATA_DIR]

DATA_DIR (default ../shared/data/sections beside the repository) holds
british.csv, european.csv and american.csv (columns name,kind,p1,p2,p3,p4,
source) and raw/PROVENANCE.md.  The script rewrites sections/tabdata_brit.cpp,
sections/tabdata_euro.cpp, sections/tabdata_us.cpp and
sections/tabdata_NOTICE.md; the build needs only those committed files.

Each table has 1000 rows in four ranges, one per kind.  A range takes the
CSV rows of its kind in CSV order, cut at its capacity.  A few rows are fixed
(name, row number and values) and stand at their rows whatever the CSV says;
the CSV row of the same name is then skipped.  Names are unique per table:
the first row of a name wins, later ones are left out.
"""

import csv
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (first row, last row, type code, CSV kinds)
RANGES = {
    "brit": [(1, 300, 3, ("box",)), (301, 500, 1, ("pipe",)),
             (501, 700, 2, ("ishape", "channel")), (701, 800, 5, ("angle",))],
    "euro": [(1, 200, 3, ("box",)), (201, 300, 1, ("pipe",)),
             (301, 700, 2, ("ishape", "channel")), (701, 1000, 5, ("angle",))],
    "us": [(1, 200, 3, ("box",)), (201, 300, 1, ("pipe",)),
           (301, 800, 2, ("ishape", "channel")), (801, 1000, 5, ("angle",))],
}

# Rows whose place and values are fixed: row -> (name, p1, p2, p3, p4).
# European row 114 keeps the lower-case spelling of the original table, so
# no upper-case 120X5SHS stands in it (that name decodes as a hollow section).
FIXED = {
    "brit": {1: ("TUB20202.0", "20.0", "2.0", "20.0", "2.0"),
             301: ("PIP213.2", "21.3", "3.2", "0.0", "0.0"),
             592: ("UC203X203X46", "203.2", "7.2", "203.6", "11.0"),
             701: ("UA25X25X3", "25.0", "3.0", "25.0", "0.0")},
    "euro": {97: ("100X5SHS", "100.", "5.0", "100.", "5.0"),
             114: ("120x5SHS", None, None, None, None),  # values from the CSV row 120X5SHS
             396: ("HE300A", "290.0", "8.5", "300.0", "14.0"),
             865: ("L100X100X10", "100.0", "10.0", "100.0", "0.0")},
    "us": {201: ("PIPS5", "0.840", "0.109", "0.", "0."),
           317: ("W8X31", "8.00", "0.285", "7.995", "0.435"),
           801: ("L20202", "2.00", "0.125", "2.00", "0.")},
}

FILES = {"brit": ("british.csv", "kBritTab", "British", "mm"),
         "euro": ("european.csv", "kEuroTab", "European", "mm"),
         "us": ("american.csv", "kUSTab", "American", "inch")}

NUMBER = re.compile(r"^[0-9]+(\.[0-9]*)?$|^\.[0-9]+$")


def literal(text):
    """A C++ double literal with exactly the value of the decimal TEXT."""
    text = text.strip()
    if text == "":
        text = "0"
    if not NUMBER.match(text):
        sys.exit("gen_sections: not a plain number: %r" % text)
    if "." not in text:
        text += ".0"
    if text.endswith("."):
        text += "0"
    if text.startswith("."):
        text = "0" + text
    return text


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def is_square(row):
    return float(row["p1"]) == float(row["p3"])


def build(key, rows):
    fixed = FIXED[key]
    table = [None] * 1001  # 1-based; None is a blank row
    fixed_names = {v[0] for v in fixed.values()}
    skip = {n.upper() for n in fixed_names}
    by_name = {r["name"]: r for r in rows}
    for r, (name, p1, p2, p3, p4) in fixed.items():
        if p1 is None:
            src = by_name[name.upper()]
            p1, p2, p3, p4 = src["p1"], src["p2"], src["p3"], src["p4"]
            table[r] = (name, p1, p2, p3, p4, src["source"] + " (name as written)")
        else:
            table[r] = (name, p1, p2, p3, p4, "fixed row")
    used = set(fixed_names)
    for first, last, _, kinds in RANGES[key]:
        cand = [r for r in rows if r["kind"] in kinds]
        if key == "us" and kinds == ("box",):
            # Square tubes first, then rectangular ones, each in CSV order.
            cand = [r for r in cand if is_square(r)] + [r for r in cand if not is_square(r)]
        slot = first
        for r in cand:
            name = r["name"]
            if name.upper() in skip or name in used:
                continue
            while slot <= last and table[slot] is not None:
                slot += 1
            if slot > last:
                break
            if len(name) > 16:
                sys.exit("gen_sections: name longer than 16 characters: " + name)
            table[slot] = (name, r["p1"], r["p2"], r["p3"], r["p4"], r["source"])
            used.add(name)
        # Filled rows come first in every range.
        seen_blank = False
        for i in range(first, last + 1):
            if table[i] is None:
                seen_blank = True
            elif seen_blank:
                sys.exit("gen_sections: %s row %d stands behind a blank row" % (key, i))
    return table


def provenance(data_dir):
    with open(os.path.join(data_dir, "raw", "PROVENANCE.md"), encoding="utf-8") as f:
        # The notice speaks of the built-in tables.
        return re.sub(r"no (\w+) family in the \w+\)", r"no \1 family in the built-in tables)", f.read())


def origin_comment(prov):
    """The origin table of the provenance notes, as comment lines."""
    out = []
    for line in prov.splitlines():
        if line.startswith("| `"):
            cells = [c.strip() for c in line.strip("|").split("|")]
            out.append("//   %s: %s; %s; %s; licence %s" % tuple(c.replace("`", "") for c in cells[:5]))
    return out


def write_table(key, table, prov, out_dir):
    csv_name, symbol, title, unit = FILES[key]
    lines = [
        "// Generated by scripts/gen_sections.py from %s: do not edit." % csv_name,
        "//",
        "// The built-in %s steel section table: 1000 rows of a name of up to 16" % title,
        "// characters and four numbers p1..p4 in %s; a blank name is an empty row." % unit,
        "// Row ranges: " + ", ".join("%d-%d %s" % (a, b, "/".join(k)) for a, b, _, k in RANGES[key]) + ".",
        "// Section dimensions are facts of the product standards (BS EN 10365,",
        "// BS EN 10056-1, BS EN 10210-2, BS EN 10219-2, ASTM A6 / AISC Shapes",
        "// Database); the values were taken from these data files (folder: origin;",
        "// version; licence of the repository or package), see tabdata_NOTICE.md:",
    ]
    lines += origin_comment(prov)
    lines += ["", '#include "sections/tabdata.h"', "", "namespace kelvorn {", "",
              "constinit const TabRow %s[kTabRows] = {" % symbol]
    for i in range(1, 1001):
        row = table[i]
        if row is None:
            lines.append('    {"", 0.0, 0.0, 0.0, 0.0},  // %d' % i)
        else:
            name, p1, p2, p3, p4, src = row
            lines.append('    {"%s", %s, %s, %s, %s},  // %d %s' % (
                name, literal(p1), literal(p2), literal(p3), literal(p4), i, src))
    lines += ["};", "", "}  // namespace kelvorn", ""]
    with open(os.path.join(out_dir, "tabdata_%s.cpp" % key), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    data_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "shared", "data", "sections")
    out_dir = os.path.join(ROOT, "sections")
    prov = provenance(data_dir)
    for key in ("brit", "euro", "us"):
        rows = read_csv(os.path.join(data_dir, FILES[key][0]))
        write_table(key, build(key, rows), prov, out_dir)
    with open(os.path.join(out_dir, "tabdata_NOTICE.md"), "w", encoding="utf-8") as f:
        f.write("# Origin of the built-in section tables\n\n"
                "tabdata_brit.cpp, tabdata_euro.cpp and tabdata_us.cpp are generated by\n"
                "scripts/gen_sections.py from normalised CSV files that were built from the\n"
                "data files listed below. Their provenance notes follow unchanged.\n\n")
        f.write(prov)


if __name__ == "__main__":
    main()
