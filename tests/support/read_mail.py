#!/usr/bin/python3
"""Reads a stored message with Python's own e-mail parser and prints what the mail tests check,
as JSON: the headers, the text body and each attachment's name with its bytes in Base64, and
the Date header as written, with the instant it names (UTC, ISO 8601) and its offset in minutes
as email.utils reads them (null when it cannot)."""
import base64
import datetime
import email
import email.header
import email.utils
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
result = {"subject": str(message["Subject"]), "from": str(message["From"]), "to": str(message["To"]),
          "cc": message["Cc"], "body": None, "attachments": []}
raw_date = message.get("Date", failobj=None)
result["date"] = None if raw_date is None else str(raw_date)
result["date_utc"] = None
result["date_offset_minutes"] = None
if raw_date is not None:
    try:
        when = email.utils.parsedate_to_datetime(str(raw_date))
        if when.tzinfo is not None:
            result["date_utc"] = when.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
            result["date_offset_minutes"] = int(when.utcoffset().total_seconds() // 60)
    except (TypeError, ValueError, OverflowError):
        pass
for part in message.walk():
    if part.is_multipart():
        continue
    if part.get_filename():
        result["attachments"].append({"name": part.get_filename(), "type": part.get_content_type(),
                                      "bytes": base64.b64encode(part.get_payload(decode=True)).decode()})
    elif result["body"] is None:
        result["body"] = part.get_content()
print(json.dumps(result))
