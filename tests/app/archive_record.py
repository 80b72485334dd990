"""The live record of one stored object in an archive of the data root, for
the process tests: its records are a little-endian header (u16 class id, u16
object id, u32 length of the whole record) and the object's bytes; a deleted
record has ids 0 and 0, and of two live records of the same ids the later
one counts.

    archive_record.py show ARCHIVE CLASS [OBJECT]    the payload's SHA-256
    archive_record.py damage ARCHIVE CLASS [OBJECT]  the payload made unreadable

`damage` writes 0xFF over the bytes after the compressed stream's two-byte
header: a block of the reserved type, which no reader inflates. Either ends
with 1, naming what is missing, when the archive holds no such record.
"""
import hashlib
import struct
import sys


def live_record(data, class_id, object_id):
    found = None
    offset = 0
    while offset + 8 <= len(data):
        cls, obj, length = struct.unpack_from("<HHI", data, offset)
        if length < 8 or offset + length > len(data):
            break
        if cls == class_id and obj == object_id:
            found = (offset, length)
        offset += length
    return found


def main(argv):
    if len(argv) not in (4, 5) or argv[1] not in ("show", "damage"):
        sys.stderr.write(__doc__)
        return 2
    action, archive, class_id = argv[1], argv[2], int(argv[3])
    object_id = int(argv[4]) if len(argv) == 5 else 1
    with open(archive, "rb") as f:
        data = bytearray(f.read())
    found = live_record(data, class_id, object_id)
    if found is None:
        print(f"{archive}: no record of class {class_id}, object {object_id}")
        return 1
    offset, length = found
    payload = data[offset + 8:offset + length]
    if action == "show":
        print(hashlib.sha256(payload).hexdigest())
        return 0
    start = offset + 8 + 2
    end = min(start + 8, offset + length)
    data[start:end] = b"\xff" * (end - start)
    with open(archive, "r+b") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
