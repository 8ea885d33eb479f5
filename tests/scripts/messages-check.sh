#!/usr/bin/env bash
# The catalogue check on a small tree of its own: a message the code or a
# layout shows and a catalogue lacks, leaves empty or marks fuzzy fails it;
# a complete catalogue passes.
set -euo pipefail
extract=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/engine" "$t/game" "$t/host" "$t/assets" "$t/po"
printf '#include "engine/text/Translate.h"\nconst char* hi() { return engine::tr("Hello"); }\n' >"$t/game/hi.cpp"
printf '// a label\n{"layout": 1, "designSize": [1024, 768], "root": {"children": [\n  {"kind": "label", "text": "Well done!"}]}}\n' >"$t/assets/a.csb"
echo "de" >"$t/po/LINGUAS"
header='msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
"$extract" --root "$t" --pot "$t/m.pot"
grep -q '^msgid "Hello"' "$t/m.pot" || { echo "FAIL: the code's message is not extracted"; exit 1; }
grep -q '^msgid "Well done!"' "$t/m.pot" || { echo "FAIL: the layout's message is not extracted"; exit 1; }

expect_fail() {  # what the check must say
    local want=$1 out
    if out=$("$extract" --root "$t" --check "$t/m.pot" 2>&1); then
        echo "FAIL: the check passed with $want"; exit 1
    fi
    grep -q "$want" <<<"$out" || { echo "FAIL: expected '$want' in: $out"; exit 1; }
}
printf "$header"'msgid "Hello"\nmsgstr "Hallo"\n' >"$t/po/de.po"
expect_fail 'po/de.po: missing "Well done!"'
printf "$header"'msgid "Hello"\nmsgstr "Hallo"\n\nmsgid "Well done!"\nmsgstr ""\n' >"$t/po/de.po"
expect_fail 'po/de.po: untranslated "Well done!"'
printf "$header"'msgid "Hello"\nmsgstr "Hallo"\n\n#, fuzzy\nmsgid "Well done!"\nmsgstr "Gut"\n' >"$t/po/de.po"
expect_fail 'po/de.po: fuzzy "Well done!"'
rm "$t/po/de.po"
expect_fail 'po/de.po is missing'
printf "$header"'msgid "Hello"\nmsgstr "Hallo"\n\nmsgid "Well done!"\nmsgstr "Super gemacht!"\n' >"$t/po/de.po"
"$extract" --root "$t" --check "$t/m.pot" || { echo "FAIL: a complete catalogue was refused"; exit 1; }
echo "catalogue check OK"
