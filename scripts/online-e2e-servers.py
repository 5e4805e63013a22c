#!/usr/bin/env python3
"""The outside services of scripts/online-e2e on one loopback port.

A podcast directory that answers a search, a gzip feed of many items with HTML
descriptions and enclosures of generated MP3s (one item with a 250-character title), and a
radio directory with its resolver whose one station streams from the icecast server.
Every request is logged to <work>/requests.log.

  online-e2e-servers.py <work> <port file> <icecast stream URL> <item count>
"""
import gzip
import json
import os
import sys
import threading
import urllib.parse
from email.utils import formatdate
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

work, port_file, stream_url, item_count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
log_lock = threading.Lock()

# 250 characters: with the podcast's name and the rest, the file name of the download is cut.
LONG_TITLE = ("The very long episode about harbours, tides, lighthouses and the people who keep "
              "them: an evening of stories from the coast, told slowly and with many detours, "
              "recorded live in front of an audience that did not want to leave at all, ")
LONG_TITLE = (LONG_TITLE + "part one of many, " * 10)[:250]
assert len(LONG_TITLE) == 250
TITLES = {1: "Episode 2: harbour & tides <live>", 2: LONG_TITLE, 3: "C++ <templates> & more"}
STATION_UUID = "96062a7b-0601-11e8-ae97-52543be04c81"
# A station whose stream answers 404: found by the tag "gone".
GONE_UUID = "6a3c1f2e-0b1d-4e8a-9c55-2f1e0d9a7b10"


def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def feed(base):
    items = []
    for i in range(1, item_count + 1):
        title = TITLES.get(i, "Episode %d of the harbour" % (item_count + 1 - i))
        # Newest first: item 1 is the newest.
        date = formatdate(1767225600 - i * 86400, usegmt=True)
        items.append(
            "<item><title>%s</title>"
            "<description><![CDATA[<p>Notes of <b>this</b> episode, with <a href=\"https://example.org/%d\">a link</a>"
            " &amp; a list:</p><ul><li>one</li><li>two</li></ul>]]></description>"
            "<enclosure url=\"%s/media/episode-%d.mp3?item=%d\" type=\"audio/mpeg\" length=\"1\"/>"
            "<guid>item-%d</guid><pubDate>%s</pubDate><itunes:duration>00:00:40</itunes:duration></item>"
            % (xml_text(title), i, base, i % 3, i, i, date))
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel>"
            "<title>Harbour Lights &amp; Tides</title><link>https://example.org</link>"
            "<description><![CDATA[<p>A podcast about <i>harbours</i>.</p>]]></description>"
            "<copyright>Harbour Crew</copyright><itunes:author>The Harbour Crew</itunes:author>"
            "<itunes:image href=\"%s/img/cover.png\"/><itunes:category text=\"Science\"/>%s"
            "</channel></rss>" % (base, "".join(items))).encode()


def station(base):
    return {"stationuuid": STATION_UUID, "changeuuid": STATION_UUID, "name": "Harbour Radio",
            "url": stream_url, "url_resolved": stream_url, "homepage": "", "tags": "jazz,harbour",
            "favicon": base + "/img/station.png", "codec": "MP3", "bitrate": 64,
            "country": "Germany", "countrycode": "DE", "language": "german", "votes": 10,
            "clickcount": 5, "clicktrend": 0, "lastcheckok": 1}


def gone_station(base):
    return dict(station(base), stationuuid=GONE_UUID, changeuuid=GONE_UUID, name="Silent Harbour",
                url=base + "/gone.mp3", url_resolved=base + "/gone.mp3", tags="gone")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body, kind="application/json", status=200, gzipped=False):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", kind)
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def do_POST(self):
        self.do_GET()

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        with log_lock, open(os.path.join(work, "requests.log"), "a") as log:
            log.write("%s %s\n" % (self.command, self.path))
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query)
        if self.command == "POST":
            length = int(self.headers.get("Content-Length") or 0)
            query.update(urllib.parse.parse_qs(self.rfile.read(length).decode()))
        base = "http://127.0.0.1:%d" % self.server.server_port
        path = url.path
        if path == "/search":
            term = query.get("term", [""])[0].lower()
            results = []
            if "harbour" in term:
                results.append({"collectionName": "Harbour Lights & Tides", "trackName": "Harbour Lights & Tides",
                                "artistName": "The Harbour Crew", "feedUrl": base + "/feed.xml",
                                "artworkUrl600": base + "/img/cover.png", "primaryGenreName": "Science",
                                "genres": ["Science", "Podcasts"]})
            return self.answer({"resultCount": len(results), "results": results})
        if path == "/feed.xml":
            body = feed(base)
            if "gzip" in (self.headers.get("Accept-Encoding") or ""):
                return self.answer(gzip.compress(body), "application/rss+xml", gzipped=True)
            return self.answer(body, "application/rss+xml")
        if path.startswith("/media/"):
            name = os.path.basename(path)
            with open(os.path.join(work, "media", name), "rb") as f:
                return self.answer(f.read(), "audio/mpeg")
        if path.startswith("/img/"):
            with open(os.path.join(work, "img", os.path.basename(path)), "rb") as f:
                return self.answer(f.read(), "image/png")
        if path == "/dns-query":
            name = query.get("name", [""])[0]
            if query.get("type", ["1"])[0] == "1":
                answer = [{"name": name, "type": 1, "data": "127.0.0.1"}]
            else:
                answer = [{"name": name, "type": 12, "data": "de1.directory.test."}]
            return self.answer({"Status": 0, "Answer": answer})
        if path == "/gone.mp3":
            return self.answer(b"gone", "text/plain", status=404)
        if path.startswith("/json/tags"):
            return self.answer([{"name": t, "stationcount": 1} for t in ["jazz", "harbour", "gone"]])
        if path.startswith("/json/url/" + GONE_UUID):
            return self.answer({"ok": True, "message": "retrieved station url", "name": "Silent Harbour",
                                "url": base + "/gone.mp3", "stationuuid": GONE_UUID})
        if path.startswith("/json/url/"):
            return self.answer({"ok": True, "message": "retrieved station url", "name": "Harbour Radio",
                                "url": stream_url, "stationuuid": STATION_UUID})
        if path.startswith("/json/stations/byuuid"):
            uuids = query.get("uuids", [""])[0].split(",")
            return self.answer([station(base)] if STATION_UUID in uuids else
                               [gone_station(base)] if GONE_UUID in uuids else [])
        if path.startswith("/json/stations"):
            tag = query.get("tag", [""])[0].lower()
            if path.startswith("/json/stations/bytag"):
                tag = urllib.parse.unquote(path.rsplit("/", 1)[-1]).lower()
            if tag == "gone":
                return self.answer([gone_station(base)])
            return self.answer([station(base)] if tag in ("", "jazz", "harbour") else [])
        return self.answer([])


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_port))
os.replace(port_file + ".tmp", port_file)
server.serve_forever()
