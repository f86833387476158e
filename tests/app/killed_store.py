"""What the SIGKILL tests share: their options, and a look at the store a killed run left."""
import argparse
import json
import sqlite3


def parse_args(kills, min_kills, budget):
    ap = argparse.ArgumentParser()
    ap.add_argument("bin")
    ap.add_argument("--kills", type=int, default=kills)
    ap.add_argument("--min-kills", type=int, default=min_kills)
    ap.add_argument("--budget", type=float, default=budget)
    ap.add_argument("--seed", type=int, default=1)
    return ap.parse_args()


def read_store(path):
    """(integrity, rows, record) of the store as the next run will find it: its integrity check,
    every key's value, and the "GameData" record parsed (None when there is none)."""
    db = sqlite3.connect(path, timeout=5)
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM settings").fetchall())
    finally:
        db.close()
    text = rows.get("GameData")
    if text is None:
        return integrity, rows, None
    if not isinstance(text, str):
        raise AssertionError("GameData is stored as %s, not text" % type(text).__name__)
    record = json.loads(text)
    if not isinstance(record, dict):
        raise AssertionError("GameData is not a JSON object")
    return integrity, rows, record
