#!/usr/bin/env bash
# A short tour of the tavro command: each command line, then its output.
set -euo pipefail
tavro=${1:?path to the tavro binary}
run() {
    printf '$ tavro %s\n' "$*"
    "$tavro" "$@"
    echo
}
run format 178710400 --format smpte
run format 178710400 2882880 --format smpte-drop
run format 172800000 --format decimal
run format 12345 172800000 --format ms
run format 300345 --format bars-beats --tempo 120 --meter 4/4
run parse "01:02:03:04"
run parse -- "-00:00:01:00"
run convert "01:00:00:00" --from smpte --to smpte-drop
run note 440 466.16 261.63
run handler CodecWav
printf '$ printf "0\\n48000\\n96000\\n" | tavro format --format smpte-compact\n'
printf '0\n48000\n96000\n' | "$tavro" format --format smpte-compact
