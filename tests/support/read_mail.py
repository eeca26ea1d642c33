#!/usr/bin/python3
"""Reads a stored message with Python's own e-mail parser and prints what the mail tests check,
as JSON: the headers, the text body and each attachment's name with its bytes in Base64."""
import base64
import email
import email.header
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
result = {"subject": str(message["Subject"]), "from": str(message["From"]), "to": str(message["To"]),
          "cc": message["Cc"], "body": None, "attachments": []}
for part in message.walk():
    if part.is_multipart():
        continue
    if part.get_filename():
        result["attachments"].append({"name": part.get_filename(), "type": part.get_content_type(),
                                      "bytes": base64.b64encode(part.get_payload(decode=True)).decode()})
    elif result["body"] is None:
        result["body"] = part.get_content()
print(json.dumps(result))
