"""Independent readers and writers against kartello-batch import/export:
python3-vobject reads our vCards, python-ldap's ldif module reads our LDIF,
and the files they write import to the same records."""
import io
import os
import shutil
import subprocess
import sys

import ldap.dn
import ldif
import vobject

BATCH, WORK = sys.argv[1], sys.argv[2]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
FIELDS = 22


def batch(*args, expect=0):
    run = subprocess.run([BATCH, *args], capture_output=True)
    if run.returncode != expect:
        sys.exit(f"kartello-batch {args}: exit {run.returncode}\n{run.stdout}\n{run.stderr}")
    return run.stdout.decode()


def records(db):
    rows = []
    for line in batch("records", db, "--sort", "none").splitlines():
        cells = line.split("\t")
        rows.append([c.replace("\\\\", "\\") for c in cells])
    return rows


def path(name):
    return os.path.join(WORK, name)


# Hostile values: the vCard and DN specials, accents, a leading space.
PEOPLE = [
    dict(first="Ann", last="Lee", company="Acme", street="1 Main St", city="Springfield", state="IL",
         zip="62701", country="USA", phone="555-0100", email="ann@acme.example", url="http://acme.example/"),
    dict(first="J\u00e9r\u00f4me", last="Smith; Jr, \\x", company="A;B,C + \"D\" <E>", street="Rue de l'\u00c9glise, 3",
         city="Z\u00fcrich", state="", zip="8001", country="Schweiz", phone="+41 44", email="j@x.example",
         url=""),
    dict(first="", last="", company=" Leading", street="", city="", state="", zip="", country="",
         phone="", email="", url=""),
]
ORDER = {"first": 2, "last": 3, "company": 5, "street": 6, "city": 8, "state": 9, "zip": 10,
         "phone": 11, "country": 12, "email": 14, "url": 15}


def text_line(person, categories):
    cells = [""] * FIELDS
    for key, field in ORDER.items():
        cells[field] = person[key]
    cells[21] = categories
    return ",".join('"' + c.replace('"', '""') + '"' for c in cells)


lines = [text_line(p, c) for p, c in zip(PEOPLE, ["10000000000000", "01000000000001", "00000000000000"])]
with open(path("people.txt"), "wb") as f:
    f.write("\r\n".join(lines).encode("cp1252") + b"\r\n")
batch("import", path("people.dbl"), path("people.txt"), "--format", "text")
source = records(path("people.dbl"))
assert len(source) == len(PEOPLE), source
for row, person in zip(source, PEOPLE):
    for key, field in ORDER.items():
        assert row[field] == person[key].rstrip(" "), (key, row[field], person[key])

# vCards we write, read by vobject.
batch("export", path("people.dbl"), path("people.vcf"), "--format", "vcard", "--sort", "none")
with open(path("people.vcf"), encoding="utf-8") as f:
    cards = list(vobject.readComponents(f.read()))
assert len(cards) == len(PEOPLE)
for card, person in zip(cards, PEOPLE):
    if person["last"] or person["first"]:
        assert card.n.value.family == person["last"], (card.n.value.family, person["last"])
        assert card.n.value.given == person["first"]
    else:
        assert not hasattr(card, "n")
    assert card.org.value[0] == person["company"], (card.org.value, person["company"])
    if person["street"]:
        adr = card.adr.value
        assert (adr.street, adr.city, adr.region, adr.code, adr.country) == (
            person["street"], person["city"], person["state"], person["zip"], person["country"]), adr
    if person["email"]:
        assert card.email.value == person["email"]
    if person["phone"]:
        assert card.tel.value == person["phone"]

# LDIF we write, read by python-ldap.
batch("export", path("people.dbl"), path("people.ldif"), "--format", "ldif", "--sort", "none")
with open(path("people.ldif"), "rb") as f:
    parser = ldif.LDIFRecordList(f)
    parser.parse()
entries = parser.all_records
assert len(entries) == len(PEOPLE)
for (dn, attrs), person in zip(entries, PEOPLE):
    assert ldap.dn.is_dn(dn), dn
    rdns = ldap.dn.str2dn(dn)
    values = {a: v for rdn in rdns for (a, v, _) in rdn}
    if person["first"]:
        assert values["cn"] == person["first"] + " " + person["last"], values
    assert values["o"] == person["company"], values
    got = {k: [x.decode("utf-8") for x in v] for k, v in attrs.items()}
    assert got["o"] == [person["company"]], got
    if person["last"]:
        assert got["sn"] == [person["last"]]
    if person["street"]:
        assert got["streetAddress"] == [person["street"]]
    cat = [k for k in got if k.startswith("xcategories")]
    assert cat == ["xcategories;Selected;;;;;;;;;;;;;"], cat

# Hostile category names survive a round trip through our own LDIF.
with open(path("people.ldif"), "rb") as f:
    text = f.read().replace(b"xcategories;Selected;", b"xcategories;A%3BB;x%3Ay;")
with open(path("named.ldif"), "wb") as f:
    f.write(text)
batch("import", path("named.dbl"), path("named.ldif"), "--format", "ldif")
batch("export", path("named.dbl"), path("named2.ldif"), "--format", "ldif", "--sort", "none")
with open(path("named2.ldif"), "rb") as f:
    parser = ldif.LDIFRecordList(f)
    parser.parse()
keys = [k for k in parser.all_records[0][1] if k.startswith("xcategories")]
assert keys == ["xcategories;A%3BB;x%3Ay;;;;;;;;;;;;"], keys
assert [r[21] for r in records(path("named.dbl"))] == [r[21] for r in source]

# vCards written by vobject (folded, escaped) import to the same records.
out = io.StringIO()
for person in PEOPLE[:2]:
    card = vobject.vCard()
    card.add("n").value = vobject.vcard.Name(family=person["last"], given=person["first"])
    card.add("fn").value = person["first"] + " " + person["last"]
    card.add("org").value = [person["company"] + " with a long tail to make the line fold over seventy-five"]
    card.add("adr").value = vobject.vcard.Address(street=person["street"], city=person["city"],
                                                   region=person["state"], code=person["zip"],
                                                   country=person["country"])
    card.add("tel").value = person["phone"]
    card.add("email").value = person["email"]
    out.write(card.serialize())
with open(path("theirs.vcf"), "w", encoding="utf-8", newline="") as f:
    f.write(out.getvalue())
batch("import", path("theirs.dbl"), path("theirs.vcf"), "--format", "vcard")
for row, person in zip(records(path("theirs.dbl")), PEOPLE):
    assert row[2] == person["first"] and row[3] == person["last"], row
    assert row[5] == (person["company"] + " with a long tail to make the line fold over seventy-five")[:50], row[5]
    assert (row[6], row[8], row[9], row[10], row[12]) == (
        person["street"], person["city"], person["state"], person["zip"], person["country"]), row
    assert row[11] == person["phone"] and row[14] == person["email"], row

# LDIF written by LDIFWriter (folded at 76, base64) imports to the same records.
out = io.StringIO()
out.write("version: 1\n\n")
writer = ldif.LDIFWriter(out, cols=76)
for person in PEOPLE[:2]:
    long_street = person["street"] + " " + "x" * 30
    attrs = {"cn": [(person["first"] + " " + person["last"]).encode()], "sn": [person["last"].encode()],
             "o": [person["company"].encode()], "streetAddress": [long_street.encode()],
             "xuserfield1;E-Mail": [person["email"].encode()]}
    writer.unparse(ldap.dn.dn2str([[("cn", person["first"] + " " + person["last"], 1)]]), attrs)
with open(path("theirs.ldif"), "w", encoding="utf-8") as f:
    f.write(out.getvalue())
batch("import", path("theirs2.dbl"), path("theirs.ldif"), "--format", "ldif")
rows = records(path("theirs2.dbl"))
assert len(rows) == 2, rows
for row, person in zip(rows, PEOPLE):
    assert row[2] == person["first"] and row[3] == person["last"], row
    assert row[5] == person["company"], row
    assert row[6] == (person["street"] + " " + "x" * 30)[:50], row
    assert row[14] == person["email"], row
print("ok")
