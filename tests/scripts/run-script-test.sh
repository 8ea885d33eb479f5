#!/usr/bin/env bash
# Plays one script through the real program, headless, then checks what it
# left behind: screenshots, the host's call log and, for the photo, the file.
set -euo pipefail
game=$1 name=$2 src=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
sed "s#OUT/#$out/#g" "$src/$name.txt" > "$out/script.txt"
# Nothing of the user's own settings or folders reaches the run. (Pointing
# XDG_CONFIG_DIRS into this folder too made the banner run's leak check crash
# in the sanitizer's own tracer at exit; the system's default settings file
# is not there on a build machine anyway.)
export XDG_PICTURES_DIR="$out/pictures" XDG_CONFIG_HOME="$out/config"
# A plain file where the pictures folder's parent should be.
[ "$name" = photo-blocked ] && echo "not a folder" > "$out/pictures"
extra=()
[ "$name" = banner ] && extra=(--banner 90)
if [ "$name" = store ]; then
  # Damaged saved games: each is read as defaults, kept aside and never overwritten.
  for kind in truncated deep; do
    mkdir -p "$out/$kind"
    if [ $kind = truncated ]; then printf '{"coinNum": 12, ' > "$out/$kind/store.json"
    else python3 -c 'import sys; n=100000; sys.stdout.write("{\"coinNum\": 12, \"x\": " + "["*n + "]"*n + "}")' > "$out/$kind/store.json"; fi
    cp "$out/$kind/store.json" "$out/$kind/original"
    "$game" --headless --script "$out/script.txt" --data-dir "$out/$kind" 2> "$out/$kind/err" ||
      { cat "$out/$kind/err"; echo "the game did not get through a $kind store"; exit 1; }
    [ ! -e "$out/$kind/store.json" ] || { echo "a $kind store was written over"; exit 1; }
    cmp -s "$out/$kind/original" "$out/$kind/store.json.broken" || { echo "a $kind store was not kept aside"; exit 1; }
    [ "$(grep -c unreadable "$out/$kind/err")" = 1 ] || { cat "$out/$kind/err"; echo "one warning, not that"; exit 1; }
  done
elif [ "$name" = options ]; then
  # The asset folder relative to where the program runs.
  (cd "$(dirname "$game")" && ./"$(basename "$game")" --headless --script "$out/script.txt" --assets assets \
     --data-dir "$out/data")
  # --banner=H like every other option; bad heights and a folder as a script are refused.
  "$game" --banner=90 --help > /dev/null
  for bad in "--banner=0" "--banner=" "--banner=90px" "--script $out"; do
    status=0
    "$game" --headless $bad --data-dir "$out/data" > /dev/null 2>&1 || status=$?
    [ $status = 2 ] || { echo "'$bad' exits $status, not 2"; exit 1; }
  done
elif [ "$name" = music ]; then
  # Twice on one saved game: the second run must remember the music is off.
  for run in 1 2; do
    sed "s#RUN#$run#g" "$out/script.txt" > "$out/script-$run.txt"
    [ $run = 2 ] && sed -i '/music_on$/d' "$out/script-$run.txt"
    "$game" --headless --script "$out/script-$run.txt" --data-dir "$out/data"
  done
elif [ "$name" = coins ]; then
  # Twice, each on a fresh saved game: the same play must come out the same.
  for run in 1 2; do
    sed "s#RUN#$run#g" "$out/script.txt" > "$out/script-$run.txt"
    "$game" --headless --script "$out/script-$run.txt" --data-dir "$out/data-$run"
  done
elif [ "$name" = lang ]; then
  # The desktop's language, then --lang over it, then one without a catalogue.
  for run in desktop option unknown; do
    sed "s#RUN#$run#g" "$out/script.txt" > "$out/script-$run.txt"
    case $run in
    desktop) LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 "$game" --headless --script "$out/script-$run.txt" --data-dir "$out/data" ;;
    option) LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8 "$game" --lang fr --headless --script "$out/script-$run.txt" --data-dir "$out/data" ;;
    unknown) LC_ALL= LC_MESSAGES= LANG=sw_KE.UTF-8 "$game" --headless --script "$out/script-$run.txt" --data-dir "$out/data" ;;
    esac
  done
else
  "$game" --headless --script "$out/script.txt" --data-dir "$out/data" "${extra[@]}"
fi

png_size() {  # width and height from a PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}
expect_png() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "not a PNG: $1"; exit 1; }
  [ "$(png_size "$1")" = "$2" ] || { echo "$1 is $(png_size "$1"), not $2"; exit 1; }
}
expect_log() {
  diff <(printf '%s\n' "${@:2}") "$1" || { echo "host calls differ: $1"; exit 1; }
}

case $name in
store|options) ;;
launch)
  expect_png "$out/launch-logo.png" "1024 768"
  expect_png "$out/launch-cover.png" "1024 768"
  expect_png "$out/launch-home.png" "1024 768"
  expect_log "$out/launch-host.log" "hideBanner ()V" "hideBanner ()V"
  expect_log "$out/launch-home-host.log" "hideBanner ()V" "hideBanner ()V" "showBanner ()V"
  ;;
photo)
  expect_png "$out/photo-panel.png" "1024 768"
  photos=("$out"/pictures/Menagerie/*.png)
  [ -f "${photos[0]}" ] || { echo "no photo in $out/pictures/Menagerie"; exit 1; }
  expect_png "${photos[0]}" "1024 768"
  grep -q '^getSDPictures ()Ljava/lang/String;$' "$out/photo-host.log"
  grep -q '^savePrintScreen ()V$' "$out/photo-host.log"
  [ "$(tail -1 "$out/photo-host.log")" = "showBanner ()V" ] || { echo "closing the panel shows the banner again"; exit 1; }
  ;;
photo-blocked)
  expect_png "$out/photo-blocked.png" "1024 768"
  [ -f "$out/pictures" ] && [ ! -e "$out/pictures/Menagerie" ] || { echo "something was written"; exit 1; }
  grep -q '^getSDPictures ()Ljava/lang/String;$' "$out/photo-blocked-host.log"
  if grep -qE '^(savePrintScreen|sendEmailPrintScreen) ' "$out/photo-blocked-host.log"; then
    echo "the host was told of a photo that is not there"; exit 1
  fi
  python3 - "$out/photo-blocked.json" <<'PY'
import json, sys
def find(node, want):
    if node.get("name") == want:
        return node
    for c in node.get("children", []):
        hit = find(c, want)
        if hit: return hit
sign = find(json.load(open(sys.argv[1])), "not_kept")
assert sign and sign["shown"], "the not-kept sign shows"
assert find(sign, "sign")["picture"] == "printscreen/shibai.png"
assert "could not be saved" in find(sign, "words")["text"]
PY
  ;;
lang)
  grep -q "Hallo, ich bin Sam, der Tierpfleger!" "$out/lang-desktop.json" || { echo "LANG=de_DE gave no German hello"; exit 1; }
  grep -q "Bonjour, je suis Sam, le gardien du zoo !" "$out/lang-option.json" || { echo "--lang fr gave no French hello"; exit 1; }
  grep -q "Hello, I'm Sam the zoo keeper!" "$out/lang-unknown.json" || { echo "no English hello without a catalogue"; exit 1; }
  ;;
coins)
  expect_png "$out/coins-1.png" "1024 768"
  cmp -s "$out/coins-1-over.json" "$out/coins-2-over.json" || { echo "two runs of one script played differently"; exit 1; }
  python3 - "$out/coins-1-flick.json" "$out/coins-1-over.json" "$out/data-1/store.json" <<'PY'
import json, sys
def find(node, want, out):
    if node.get("name") == want or node.get("class") == want:
        out.append(node)
    for c in node.get("children", []):
        find(c, want, out)
    return out
flick, over = (json.load(open(p)) for p in sys.argv[1:3])
assert [n["text"] for n in find(flick, "score", [])] == ["1"], "the quick flick landed on the next plank"
assert find(over, "RongPingZiGameOverView", []), "the slow one ended the game"
assert [n["text"] for n in find(over, "coin", [])] == ["10"], "ten coins for the point"
assert json.load(open(sys.argv[3]))["coinNum"] == 10, "and they are saved"
PY
  ;;
music)
  python3 - "$out/music-1.json" "$out/music-2.json" "$out/data/store.json" <<'PY'
import json, sys
def find(node, want):
    if node.get("name") == want:
        return node
    for c in node.get("children", []):
        hit = find(c, want)
        if hit: return hit
first, second = (json.load(open(p)) for p in sys.argv[1:3])
assert find(first, "music_on")["visible"] and not find(first, "music_off")["visible"], "music starts on"
assert find(second, "music_off")["visible"] and not find(second, "music_on")["visible"], "still off after a restart"
assert json.load(open(sys.argv[3]))["sound_flag"] is False
PY
  ;;
banner)
  expect_png "$out/banner-home.png" "1024 768"
  # The game view sits on the banner, the black strip and our banner fill the gap.
  python3 - "$out/banner-home.json" "$out/banner-switch.json" <<'PY'
import json, sys
def find(node, want):
    if node.get("class") == want or node.get("name") == want:
        return node
    for c in node.get("children", []):
        hit = find(c, want)
        if hit: return hit
home, switch = (json.load(open(p)) for p in sys.argv[1:3])
main, strip, banner = find(home, "MainLayer"), find(home, "banner_bg"), find(home, "host_banner")
assert abs(main["position"]["y"] - 90) < 1e-3, main["position"]
assert strip["visible"] and abs(strip["bounds"]["height"] - 90) < 1e-3, strip
assert banner and banner["visible"] and abs(banner["bounds"]["height"] - 90) < 1e-3, banner
main, banner = find(switch, "MainLayer"), find(switch, "host_banner")
assert main["position"]["y"] == 0 and not banner["visible"], "a scene switch gives the room back"
PY
  grep -q '^getBannerHeight ()Ljava/lang/String;$' "$out/banner-host.log"
  ;;
esac
echo "$name: ok"
