#!/usr/bin/python3
"""An SMTP relay on 127.0.0.1 for the mail tests, on Debian's aiosmtpd.

It prints "READY <port>" once it listens, stores every accepted message as <out>/<n>.eml with
its envelope in <out>/<n>.env (MAIL FROM, then one RCPT TO a line), and logs every AUTH in
<out>/auth.log with whether TLS was up then. Modes: accept, refuse (554 at DATA with a text of
its own), refuse-rcpt (550 with a reason of its own at RCPT TO for every address that starts
with "nobody@"), drop (closes the connection at MAIL FROM), silent (listens and never answers).
"""
import argparse
import asyncio
import os
import socket
import ssl
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--out", required=True)
parser.add_argument("--mode", default="accept", choices=["accept", "refuse", "refuse-rcpt", "drop", "silent"])
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--user")
parser.add_argument("--password")
args = parser.parse_args()

os.makedirs(args.out, exist_ok=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


port = free_port()

if args.mode == "silent":
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(5)
    print("READY", port, flush=True)
    held = []
    while True:
        conn, _ = listener.accept()
        held.append(conn)

from aiosmtpd.controller import Controller  # noqa: E402
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword  # noqa: E402

REFUSAL = "554 5.7.1 Relay says no: message refused by policy"
RCPT_REFUSAL = "550 5.1.1 <%s>: Recipient address rejected: User unknown in virtual mailbox table"


class Relay(SMTP):
    async def smtp_AUTH(self, arg):
        with open(os.path.join(args.out, "auth.log"), "a") as log:
            log.write("tls=%s\n" % (self._tls_protocol is not None))
        return await super().smtp_AUTH(arg)

    async def smtp_MAIL(self, arg):
        if args.mode == "drop":
            self.transport.close()
            return
        return await super().smtp_MAIL(arg)


class Handler:
    count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if args.mode == "refuse-rcpt" and address.startswith("nobody@"):
            return RCPT_REFUSAL % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if args.mode == "refuse":
            return REFUSAL
        Handler.count += 1
        base = os.path.join(args.out, str(Handler.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".env", "w") as f:
            f.write(envelope.mail_from + "\n")
            for rcpt in envelope.rcpt_tos:
                f.write(rcpt + "\n")
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and \
        auth_data.login.decode() == args.user and auth_data.password.decode() == args.password
    return AuthResult(success=ok)


context = None
if args.cert:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)


class RelayController(Controller):
    def factory(self):
        return Relay(self.handler, **self.SMTP_kwargs)


kwargs = dict(hostname="127.0.0.1", port=port)
smtp_kwargs = dict(auth_require_tls=True, authenticator=authenticate if args.user else None,
                   auth_required=bool(args.user))
if context:
    smtp_kwargs["tls_context"] = context
    smtp_kwargs["require_starttls"] = True
controller = RelayController(Handler(), **kwargs, **smtp_kwargs)
controller.start()
print("READY", port, flush=True)
try:
    while True:
        time.sleep(3600)
finally:
    controller.stop()
