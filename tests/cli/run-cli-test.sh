#!/usr/bin/env bash
# The program as a parent meets it on the command line: help and version,
# clear exits without a display or assets, settings that warn, and quiet
# runs unless --verbose.
#   run-cli-test.sh PROGRAM CASE
set -euo pipefail
game=$1 case=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME="$out/config" XDG_CONFIG_DIRS="$out/etc"
fail() { echo "FAIL: $*"; exit 1; }
run() {  # sets status; standard output and error land in files
  set +e
  timeout 60 "$@" > "$out/stdout" 2> "$out/stderr"
  status=$?
  set -e
}
script() { printf '%s\n' "$@" > "$out/script.txt"; }

case $case in
help)
  run "$game" --help
  [ $status = 0 ] || fail "--help exits $status"
  [ -s "$out/stderr" ] && fail "--help writes to standard error"
  for o in --window --fullscreen --windowed --assets --data-dir --headless --script --banner --verbose --version \
           --mute --music-volume --effects-volume --no-links --kiosk; do
    grep -q -- "^  $o" "$out/stdout" || fail "--help does not list $o"
  done
  awk 'length > 100 { bad = 1 } END { exit bad }' "$out/stdout" || fail "--help has lines over 100 columns"
  run "$game" --version
  [ $status = 0 ] && grep -qE '^menagerie [0-9]+\.[0-9]+\.[0-9]+$' "$out/stdout" || fail "--version: $(cat "$out/stdout")"
  run "$game" --music-volume 300
  [ $status = 2 ] && grep -q "0 to 100" "$out/stderr" || fail "a bad volume: $status $(cat "$out/stderr")"
  ;;
no-display)
  run env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game"
  [ $status = 2 ] || fail "without a display the exit status is $status"
  grep -q "no display" "$out/stderr" || fail "without a display: $(cat "$out/stderr")"
  grep -q -- "--headless" "$out/stderr" || fail "the message does not say how to play without one"
  # A display that is named but not there. SDL's tries of the other video
  # drivers leave a buffer of libdbus behind, which is not ours to free.
  run env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4242 ASAN_OPTIONS=detect_leaks=0 "$game"
  [ $status = 2 ] || fail "with an unreachable display the exit status is $status"
  grep -q "could not open the display :4242" "$out/stderr" || fail "unreachable display: $(cat "$out/stderr")"
  ;;
no-assets)
  # The program alone in a folder, nothing next to it.
  cp "$game" "$out/menagerie"
  run "$out/menagerie" --headless
  [ $status = 2 ] && grep -q "pictures and sounds are missing" "$out/stderr" || fail "no assets: $status $(cat "$out/stderr")"
  run "$game" --headless --assets "$out/nowhere"
  [ $status = 2 ] && grep -q "no game assets in $out/nowhere" "$out/stderr" || fail "--assets nowhere: $status"
  ;;
quiet)
  script "wait 1" "quit"
  run "$game" --headless --script "$out/script.txt" --data-dir "$out/data"
  [ $status = 0 ] || fail "exit $status: $(cat "$out/stderr")"
  [ -s "$out/stderr" ] && fail "a plain run is not quiet: $(cat "$out/stderr")"
  run "$game" --headless --script "$out/script.txt" --data-dir "$out/data" --verbose
  grep -q "host call: hideBanner" "$out/stderr" || fail "--verbose shows no engine log: $(cat "$out/stderr")"
  ;;
settings)
  # The system says kiosk and no links, the user's file is broken: a warning,
  # the system's choice, and a game that still starts.
  mkdir -p "$out/etc/menagerie" "$out/config/menagerie"
  echo '{"kiosk": true, "links": false}' > "$out/etc/menagerie/settings.json"
  echo '{"mute": tru' > "$out/config/menagerie/settings.json"
  script "wait 6" "key back" "wait 0.5" "key back" "wait 0.5" "dump $out/scene.json" "quit"
  run "$game" --headless --script "$out/script.txt" --data-dir "$out/data"
  [ $status = 0 ] || fail "a broken settings file stops the game: $status"
  grep -q "settings file $out/config/menagerie/settings.json is not a JSON object; using the defaults" "$out/stderr" \
    || fail "no clear warning: $(cat "$out/stderr")"
  python3 - "$out/scene.json" <<'PY'
import json, sys
def walk(n):
    yield n
    for c in n.get("children", []):
        yield from walk(c)
nodes = list(walk(json.load(open(sys.argv[1]))))
assert not [n for n in nodes if n.get("name") == "grownup_panel"], "kiosk: the back key opens nothing"
links = [n for n in nodes if n.get("class") in ("MoreGamesView", "RateUsView", "YinSiZhengCeHengPingView", "MoreGamesBtnView")]
assert links and not any(n["visible"] for n in links), "no links: no link buttons"
PY
  # The command line goes over the files.
  script "wait 6" "key back" "wait 0.5" "dump $out/scene.json" "quit"
  echo '{}' > "$out/config/menagerie/settings.json"
  echo '{"links": true}' > "$out/etc/menagerie/settings.json"
  run "$game" --headless --script "$out/script.txt" --data-dir "$out/data" --kiosk
  grep -q '"GrownUpGateView"' "$out/scene.json" || fail "the first back key's grown-ups' page is behind the gate"
  script "wait 6" "key back" "wait 0.5" "key back" "wait 0.5" "key back" "wait 0.5" "dump $out/scene.json" "quit"
  run "$game" --headless --script "$out/script.txt" --data-dir "$out/data2" --kiosk
  grep -q '"grownup_panel"' "$out/scene.json" && fail "--kiosk: a later back key asks to leave"
  run "$game" --headless --script "$out/script.txt" --data-dir "$out/data3"
  grep -q '"GrownUpGateView"' "$out/scene.json" || fail "without kiosk a later back key asks a grown-up about leaving"
  ;;
esac
echo "cli $case: ok"
