"""The data every host is measured on: one reader, one writer, and rooms of a chosen size."""

READER = {"email": "reader@kelvo.test", "password": "bench1234", "displayName": "읽는이", "id": 1}
WRITER = {"email": "writer@kelvo.test", "password": "bench1234", "displayName": "쓰는이", "id": 2}

WORDS = ["안녕하세요", "회의는", "세 시에", "시작합니다", "확인", "부탁드려요", "ok", "내일", "점심", "같이"]


def last_mark(count):
    return f"마지막-{count}-끝"


def long_text(length):
    """length characters of words and line breaks, ending in a mark of its own."""
    end = f" 긴글-{length}-끝"
    parts, size = [], 0
    while size < length - len(end):
        piece = WORDS[len(parts) % len(WORDS)] + ("\n" if len(parts) % 23 == 22 else " ")
        parts.append(piece)
        size += len(piece)
    return "".join(parts)[: length - len(end)] + end


def room(room_id, name, count):
    messages = []
    for i in range(count):
        words = " ".join(WORDS[(i + k) % len(WORDS)] for k in range(1 + i % 9))
        body = last_mark(count) if i == count - 1 else f"{i}: {words}"
        messages.append({"from": (READER if i % 3 == 0 else WRITER)["email"], "body": body,
                         # three minutes apart, so long rooms span many days
                         "minutesAgo": (count - i) * 3})
    return {"id": room_id, "name": name, "members": [READER["email"], WRITER["email"]],
            "messages": messages}


def build(sizes, long_length):
    """sizes: message counts of the rooms, in order. The room of one long message comes last."""
    rooms = [room(i + 1, f"방 {count}", count) for i, count in enumerate(sizes)]
    rooms.append({"id": len(sizes) + 1, "name": "긴 글", "members": [READER["email"], WRITER["email"]],
                  "messages": [{"from": WRITER["email"], "body": long_text(long_length), "minutesAgo": 1}]})
    return {"users": [READER, WRITER], "rooms": rooms}
