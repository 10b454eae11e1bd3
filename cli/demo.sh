#!/usr/bin/env bash
# A short tour of the tavro command: each command line, then its output.
set -euo pipefail
tavro=${1:?path to the tavro binary}
run() {
    printf '$ tavro %s\n' "$*"
    "$tavro" "$@"
    echo
}
# A command that is meant to be refused: its message and exit status are shown.
refused() {
    printf '$ tavro %s\n' "$*"
    local status=0
    "$tavro" "$@" 2>&1 || status=$?
    printf '(exit status %d)\n\n' "$status"
}
run format 178710400 --format smpte
run format 178710400 2882880 --format smpte-drop
run format 172800000 --fps 23.976
run format 172800000 --fps 25
run format 2882880 --fps 29.97df
run format 172800000 --fps 24000/1001 --format frames
run format 12345 172800000 --format ms
run format 168000 --format seconds --decimals 2
run format 300345 --format bars-beats --tempo 120 --meter 4/4
run format 4320000000 --wrap-24h
run parse "01:02:03:04"
run parse -- "-00:00:01:00"
run parse "00:01:00;02" --fps 29.97df
run convert "01:00:00:00" --from smpte --to smpte-drop
run convert "01:00:00:00" --to smpte --from-fps 25 --to-fps 29.97df
run convert "00:00:10:00" --to smpte --from-fps 24 --to-fps 25
run convert "00:00:00:23" --to smpte --from-fps 24 --to-fps 25 --rounding nearest
run convert 48000 --from samples --to samples --to-rate 44100
run calc "01:00:00:00 + 00:10:00:00 - 250" --fps 25
run calc --diff "00:59:00;02" "01:00:00;00" --fps 29.97df --frames
refused parse "00:00:00:30"
refused parse "00:01:00;00" --fps 29.97df
refused parse 01:00:00:00 --format samples
refused format 0 --fps 25 --format smpte-drop
run parse "00:00:00:30" --lenient
run note 440 466.16 261.63
run handler CodecWav
printf '$ printf "0\\n48000\\n96000\\n" | tavro format --format smpte-compact\n'
printf '0\n48000\n96000\n' | "$tavro" format --format smpte-compact
echo
printf '$ printf "00:00:00:00 00:00:01:00\\n" | tavro calc --diff --fps 25\n'
printf '00:00:00:00 00:00:01:00\n' | "$tavro" calc --diff --fps 25
echo
# LTC: a ten-second track written, read and mapped, in a folder of its own.
tavro=$(realpath "$tavro")
take=$(mktemp -d)
trap 'rm -rf "$take"' EXIT
cd "$take"
run ltc write --start 10:00:00:00 --fps 25 --duration 00:00:10:00 take.wav
run ltc read take.wav
run ltc at take.wav 100000 10:00:05:00
refused ltc read take.wav --channel 1
