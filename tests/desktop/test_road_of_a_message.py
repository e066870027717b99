"""The road of one chat message, end to end: the real program signed in against the
development server, a tray host and a fake notification server; another user writes while
window main is hidden, and the user comes back through the desktop notification."""

import os
import subprocess

from kelvo_harness import wait_until
from window_tools import Windows, red_pixels

HERE = os.path.dirname(os.path.abspath(__file__))
READER = "minji@kelvo.test"   # 김민지, the user of the program
WRITER = "junho@kelvo.test"   # 이준호, writing from elsewhere
ROOM = 1                      # 개발팀, which both belong to


def publish(server, email, token, room, text):
    subprocess.run(["node", os.path.join(HERE, "publish_chat.cjs"), server.url, email, token,
                    str(room), text], check=True, timeout=30, capture_output=True)


def test_a_message_while_hidden_notifies_and_the_click_opens_its_room(
        display, tray_host, launch, notification_server, dev_server):
    notifications = notification_server()
    app = launch(env=dev_server.probe_env())
    windows = Windows(display, app)

    # Signed in as the page itself would leave it after a sign-in.
    dev_server.sign_in(app, READER, "/")
    wait_until(lambda: any(
        event["type"] == "subscribe" and event["clientId"].startswith("notify-")
        and any(s["topic"] == f"rooms/{ROOM}/chat" for s in event["subscriptions"])
        for event in dev_server.control("mqtt/log")["events"]),
        timeout=20, what="the notification connection to subscribe the room")
    app.probe.wait_for("return location.pathname === '/rooms'", what="the room list")
    width, height, normal = windows.tray_pixels()

    windows.close()
    windows.wait_hidden()
    writer = dev_server.control("tokens", {"email": WRITER})
    publish(dev_server, WRITER, writer["accessToken"], ROOM, "점심 뭐 먹을까요? <b>&")

    call = notifications.wait_for_calls(1, timeout=20)[0]
    assert call["summary"] == "이준호"
    assert call["body"] == "점심 뭐 먹을까요? <b>&"
    flagged = wait_until(lambda: (lambda p: p if p[2] != normal else None)(windows.tray_pixels()),
                         what="the tray's unread image")[2]
    assert red_pixels(width, height, flagged, "corner") > (width * height) // 20

    notifications.click(call["id"])
    windows.wait_shown_and_focused()
    app.probe.wait_for(f"return location.pathname === '/rooms/{ROOM}'", what="the room to open")
    wait_until(lambda: windows.tray_pixels()[2] == normal, what="the tray's normal image")
    assert len(notifications.calls()) == 1
