"""SMTP server on the loopback for the mail tests.

Usage: smtp_server.py PORT FOLDER [--user U --password P] [--refuse TEXT]
Writes each message received as NNN.eml (raw) and NNN.json (envelope and the MIME
parts as Python's email package reads them); prints READY once listening.
"""
import argparse, base64, json, os, sys, time, warnings
warnings.simplefilter("ignore")
import logging
logging.disable(logging.CRITICAL)
from email import message_from_bytes, policy
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

ap = argparse.ArgumentParser()
ap.add_argument("port", type=int)
ap.add_argument("folder")
ap.add_argument("--user")
ap.add_argument("--password")
ap.add_argument("--refuse")
args = ap.parse_args()


class Handler:
    count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if args.refuse and args.refuse in address:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        base = os.path.join(args.folder, "%03d" % Handler.count)
        raw = envelope.original_content or envelope.content
        msg = message_from_bytes(raw, policy=policy.default)
        parts = []
        for p in (msg.iter_parts() if msg.is_multipart() else [msg]):
            parts.append({
                "content_type": p.get_content_type(),
                "charset": p.get_content_charset() or "",
                "filename": p.get_filename() or "",
                "disposition": p.get_content_disposition() or "",
                "data": base64.b64encode(p.get_payload(decode=True) or b"").decode(),
            })
        digest = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": (session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword)
                      else ""),
            "subject": str(msg["subject"] or ""),
            "from": str(msg["from"] or ""),
            "to": str(msg["to"] or ""),
            "cc": str(msg["cc"] or ""),
            "bcc": str(msg["bcc"] or ""),
            "date": str(msg["date"] or ""),
            "content_type": msg.get_content_type(),
            "parts": parts,
        }
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        with open(base + ".tmp", "w", encoding="utf-8") as f:
            json.dump(digest, f, ensure_ascii=False)
        os.replace(base + ".tmp", base + ".json")
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user
          and auth_data.password.decode() == args.password)
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


kw = {}
if args.user:
    kw = dict(authenticator=authenticator, auth_required=True, auth_require_tls=False)
ctl = Controller(Handler(), hostname="127.0.0.1", port=args.port, **kw)
ctl.start()
print("READY", flush=True)
try:
    while True:
        time.sleep(3600)
except KeyboardInterrupt:
    pass
finally:
    ctl.stop()
