#!/usr/bin/python3
"""Reads an account of the test server as another calendar program would:
the calendars through python3-caldav, the address books through plain
WebDAV requests. Prints JSON: events, todos and cards with a few fields.
With "add CALENDAR" it writes into that calendar instead, as another
program would: an event at 09:00 UTC on 20 March 2026 and a to-do of
priority 1.
Usage: readback.py URL USER PASSWORD [add CALENDAR]"""
import base64
import json
import sys
import urllib.request
import xml.etree.ElementTree as ET

import caldav

url, user, password = sys.argv[1:4]
out = {"events": [], "todos": [], "cards": []}
client = caldav.DAVClient(url=url, username=user, password=password)
if sys.argv[4:5] == ["add"]:
    cal = next(c for c in client.principal().calendars() if c.name == sys.argv[5])
    cal.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//altro//IT\r\nBEGIN:VEVENT\r\n"
                   "UID:altro-programma-1\r\nDTSTAMP:20260301T000000Z\r\n"
                   "DTSTART:20260320T090000Z\r\nDTEND:20260320T100000Z\r\n"
                   "SUMMARY:Da un altro programma\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    cal.save_todo("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//altro//IT\r\nBEGIN:VTODO\r\n"
                  "UID:altro-programma-2\r\nDTSTAMP:20260301T000000Z\r\nSUMMARY:urgente\r\n"
                  "PRIORITY:1\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
    sys.exit(0)
for cal in client.principal().calendars():
    for obj in cal.objects(load_objects=True):
        # The listing (a sync report) names deleted objects too: no data.
        if obj.icalendar_instance is None:
            continue
        for comp in obj.icalendar_instance.walk():
            if comp.name == "VEVENT":
                out["events"].append({"summary": str(comp.get("summary")),
                                      "rrule": comp.get("rrule").to_ical().decode() if comp.get("rrule") else "",
                                      "uid": str(comp.get("uid"))})
            elif comp.name == "VTODO":
                out["todos"].append({"summary": str(comp.get("summary")),
                                     "priority": int(comp.get("priority", 0)),
                                     "status": str(comp.get("status", "")),
                                     "categories": comp.get("categories").to_ical().decode() if comp.get("categories") else ""})

auth = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()
def request(method, target, body=None, depth="1"):
    req = urllib.request.Request(target, data=body, method=method,
                                 headers={"Authorization": auth, "Depth": depth,
                                          "Content-Type": "application/xml"})
    with urllib.request.urlopen(req, timeout=10) as r:
        return r.read()

ns = {"D": "DAV:"}
home = urllib.parse.urljoin(url, f"/{user}/")
listing = ET.fromstring(request("PROPFIND", home, b'<propfind xmlns="DAV:"><prop><resourcetype/></prop></propfind>'))
for resp in listing.findall("D:response", ns):
    if resp.find(".//{urn:ietf:params:xml:ns:carddav}addressbook") is None:
        continue
    book = urllib.parse.urljoin(url, resp.find("D:href", ns).text)
    members = ET.fromstring(request("PROPFIND", book, b'<propfind xmlns="DAV:"><prop><getetag/></prop></propfind>'))
    for m in members.findall("D:response", ns):
        href = urllib.parse.urljoin(url, m.find("D:href", ns).text)
        if href.rstrip("/") == book.rstrip("/"):
            continue
        card = request("GET", href, depth="0").decode()
        fields = {}
        for line in card.replace("\r\n ", "").splitlines():
            name, _, value = line.partition(":")
            fields.setdefault(name.split(";")[0].upper(), value)
        out["cards"].append({"fn": fields.get("FN", ""), "tel": fields.get("TEL", ""),
                             "photo": "PHOTO" in fields})
print(json.dumps(out))
