#!/usr/bin/env bash
# Installs the build the way a packager does and checks what arrives: the
# file list, the desktop entry and metainfo through their validators, the
# installed program run from its prefix, then the Debian package's contents
# and dependencies.
#   run-package-test.sh BUILD_DIR install|deb
set -euo pipefail
build=$1 what=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
app_id=$(sed -n 's/^MENAGERIE_APP_ID:STRING=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
have_icon=$(cat "$build/packaging/have-icon")
fail() { echo "FAIL: $*"; exit 1; }

# What the install must hold: the program, its whole asset tree, and the
# desktop files.
expected() {
  echo usr/bin/menagerie
  (cd "$build/assets" && find . -type f | sed 's#^\./#usr/share/menagerie/assets/#')
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  if [ "$have_icon" = ON ]; then
    for s in 16 24 32 48 64 128 256 512; do echo "usr/share/icons/hicolor/${s}x${s}/apps/$app_id.png"; done
    echo "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  fi
  echo usr/share/man/man6/menagerie.6.gz
  echo usr/share/doc/menagerie/copyright
}
expected | sort > "$out/expected.txt"
grep -qx usr/share/menagerie/assets/fonts/OFL.txt "$out/expected.txt" || fail "the font's licence is not beside it"

case $what in
install)
  DESTDIR="$out/root" cmake --install "$build" --prefix /usr > /dev/null
  (cd "$out/root" && find . -type f | sed 's#^\./##' | sort) > "$out/installed.txt"
  diff "$out/expected.txt" "$out/installed.txt" || fail "installed files differ from the expected list"
  [ "$have_icon" = ON ] || echo "WARNING: no game icon in the sources yet; icons not checked"
  for s in $([ "$have_icon" = ON ] && echo 16 48 512); do
    png="$out/root/usr/share/icons/hicolor/${s}x${s}/apps/$app_id.png"
    [ "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')" = "$s $s" ] \
      || fail "$png is not ${s}x${s}"
  done
  echo "--- desktop-file-validate"
  desktop-file-validate "$out/root/usr/share/applications/$app_id.desktop"
  echo "--- appstreamcli validate"
  appstreamcli validate --no-net --explain "$out/root/usr/share/metainfo/$app_id.metainfo.xml"
  grep -q "<release version=\"$version\"" "$out/root/usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo version"
  zcat "$out/root/usr/share/man/man6/menagerie.6.gz" | grep -q "Menagerie $version" || fail "man page version"

  # The installed program, run from its prefix with nothing pointing it at its assets.
  bin="$out/root/usr/bin/menagerie"
  [ "$("$bin" --version)" = "menagerie $version" ] || fail "--version says $("$bin" --version)"
  printf 'wait 6\nshot %s/home.png\nassert-no-asset-failures\n' "$out" > "$out/script.txt"
  XDG_CONFIG_HOME="$out/config" "$bin" --headless --script "$out/script.txt" --data-dir "$out/data"
  [ "$(head -c 8 "$out/home.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no screenshot"
  # Its assets gone, it says so and stops.
  mv "$out/root/usr/share/menagerie" "$out/away"
  set +e
  msg=$("$bin" --headless 2>&1); rc=$?
  set -e
  [ $rc = 2 ] || fail "without assets the exit status is $rc"
  grep -q "pictures and sounds are missing" <<<"$msg" || fail "without assets: $msg"
  ;;
deb)
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out/pkg" > "$out/cpack.log" || { cat "$out/cpack.log"; fail cpack; }
  deb=$(ls "$out"/pkg/*.deb)
  [ "$(basename "$deb")" = "menagerie_${version}_$(dpkg --print-architecture).deb" ] || fail "package name $deb"
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's#^\./##' | sort > "$out/contents.txt"
  diff "$out/expected.txt" "$out/contents.txt" || fail "the package's files differ from the expected list"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libgl1; do
    tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$lib" || fail "Depends lacks $lib"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version"
  # Every dependency can be had from Debian: apt resolves the install.
  if apt-cache policy libsdl2-2.0-0 | grep -q 'Candidate: [0-9]'; then
    apt-get install -s "$deb" > "$out/apt.txt" 2>&1 || { cat "$out/apt.txt"; fail "apt cannot install it"; }
    grep -q '^Inst menagerie' "$out/apt.txt" || { cat "$out/apt.txt"; fail "apt would not install it"; }
  else
    echo "no apt package lists here: the install is not simulated"
  fi
  # The unpacked package runs from its own prefix.
  dpkg-deb -x "$deb" "$out/x"
  [ "$("$out/x/usr/bin/menagerie" --version)" = "menagerie $version" ] || fail "unpacked --version"
  ;;
esac
echo "package $what: ok"
