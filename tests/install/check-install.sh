#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks what a desktop gets: the layout,
# the launcher (game folder, files put there, the player's files left alone, the game started
# there without arguments, a moved prefix), one headless start of the real game and of the
# stage editor, the desktop entries, the MIME type of user stage files, the metadata, and the
# Debian package's contents.
#
# Usage: check-install.sh BUILD_DIR SOURCE_DIR VERSION CMAKE CPACK
# Everything it writes goes to a temporary folder (with a space in its name, as players have).
set -uo pipefail

build=$1 source=$2 version=$3 cmake=$4 cpack=$5

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    "$@" || fail "$what"
}

[ -x "$build/vantrel2" ] || { echo "FAIL: $build/vantrel2 is not built" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vantrel2 install.XXXXXX") || exit 1
trap 'rm -rf -- "$tmp"' EXIT
prefix="$tmp/pre fix"

if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi

# --- Layout -------------------------------------------------------------------------------
for f in bin/vantrel2 libexec/vantrel2 bin/vantrel2-editor; do
    check "$f is an installed program" test -f "$prefix/$f" -a -x "$prefix/$f"
done
check "the launcher is a shell script" grep -q '^#!/bin/sh' "$prefix/bin/vantrel2"
check "stage file installed unchanged" cmp -s "$prefix/share/vantrel2/Vantrel2.stg" "$source/stages/Vantrel2.stg"
for help in vantrel2.hlp vantrel2-en.hlp; do
    check "help file $help installed unchanged" cmp -s "$prefix/share/vantrel2/$help" "$source/help/$help"
done
for example in "$source"/examples/*.mt2; do
    [ -e "$example" ] || continue
    check "example $(basename "$example") installed" \
        cmp -s "$example" "$prefix/share/vantrel2/examples/$(basename "$example")"
done
for size in 32 48 64 128 256; do
    check "icon ${size}x${size} installed" \
        cmp -s "$source/assets/icon/vantrel2-$size.png" "$prefix/share/icons/hicolor/${size}x${size}/apps/vantrel2.png"
done
desktop="$prefix/share/applications/vantrel2.desktop"
editor_desktop="$prefix/share/applications/vantrel2-editor.desktop"
# Each component's metadata is the file that launches its desktop entry.
metainfo_for() {
    grep -l "<launchable type=\"desktop-id\">$1</launchable>" "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1
}
metainfo=$(metainfo_for vantrel2.desktop)
editor_metainfo=$(metainfo_for vantrel2-editor.desktop)
mime="$prefix/share/mime/packages/vantrel2-mt2.xml"
check "desktop entry installed" test -f "$desktop"
check "editor's desktop entry installed" test -f "$editor_desktop"
check "metadata installed" test -n "$metainfo"
check "editor's metadata installed" test -n "$editor_metainfo"
check "MIME type of user stage files installed" cmp -s "$source/packaging/vantrel2-mt2.xml" "$mime"
for size in 32 48 64 128 256; do
    check "user stage icon ${size}x${size} installed" \
        cmp -s "$source/assets/icon/vantrel2-$size.png" "$prefix/share/icons/hicolor/${size}x${size}/mimetypes/application-x-vantrel2-stage.png"
done
check "editor screenshot installed beside the README" test -f "$prefix/share/doc/vantrel2/docs/editor.png"
check "README installed" test -f "$prefix/share/doc/vantrel2/README.md"
check "LICENSE installed" test -f "$prefix/share/doc/vantrel2/LICENSE"

# --- Launcher, with a stand-in game that records where and how it was started ---------------
# The prefix is moved first: the launcher must find the game relative to itself.
moved="$tmp/moved prefix"
cp -a "$prefix" "$moved"
log="$tmp/stand-in.log"
cat >"$moved/libexec/vantrel2" <<EOF
#!/bin/sh
{ pwd; echo "\$#"; echo "\${VANTREL2_LANG-none}"; } >"$log"
EOF
chmod +x "$moved/libexec/vantrel2"
stg="$moved/share/vantrel2/Vantrel2.stg"
hlp="$moved/share/vantrel2/vantrel2.hlp"

# A first start: no game folder yet. Arguments given to the launcher never reach the game.
data="$tmp/data home"
folder="$data/vantrel2"
rm -f "$log"
if ! env -u HOME -u VANTREL2_LANG XDG_DATA_HOME="$data" "$moved/bin/vantrel2" one two 2>"$tmp/launcher.err"; then
    fail "launcher, first start: $(cat "$tmp/launcher.err")"
fi
check "launcher makes the game folder" test -d "$folder"
check "launcher puts the stage file there" cmp -s "$stg" "$folder/Vantrel2.stg"
check "launcher puts the help file there" cmp -s "$hlp" "$folder/vantrel2.hlp"
check "launcher puts the English help file there" \
    cmp -s "$moved/share/vantrel2/vantrel2-en.hlp" "$folder/vantrel2-en.hlp"
# A copy dated now would look newer than a package built before today but installed later.
check "the copy keeps the installed file's time" \
    test "$(stat -c %Y "$folder/Vantrel2.stg")" = "$(stat -c %Y "$stg")"
check "the game starts in the game folder" test "$(sed -n 1p "$log" 2>/dev/null)" = "$folder"
check "the game gets no arguments" test "$(sed -n 2p "$log" 2>/dev/null)" = 0
check "arguments choose no language" test "$(sed -n 3p "$log" 2>/dev/null)" = none
check "launcher keeps the checksum of the series it put there" \
    test "$(cat "$folder/Vantrel2.stg.checksum" 2>/dev/null)" = "$(sha256sum <"$stg" | cut -d ' ' -f 1)"
examples=0
for example in "$moved"/share/vantrel2/examples/*.mt2; do
    [ -e "$example" ] || continue
    examples=$((examples + 1))
    check "launcher puts the sample $(basename "$example") into examples/" \
        cmp -s "$example" "$folder/examples/$(basename "$example")"
done
check "there are sample stages to put there" test "$examples" -gt 0

# A later start, after a newer installation: the player's settings and files stay byte for
# byte, the series the launcher put there before is replaced by the newly installed one, a help
# file newer than the installed one is kept, and a sample the player changed stays as it is
# while one the player removed comes back.
printf '52031\r\nC:\\\x83\x73\x83\x4e\x83\x60\x83\x83\\back.bmp\r\n' >"$folder/Vantrel2.ini"
cp "$folder/Vantrel2.ini" "$tmp/ini.before"
touch -d '2001-02-03 04:05:06' "$folder/Vantrel2.ini"
echo "my notes" >"$folder/notes.txt"
printf 'the series installed before\r\n' >"$folder/Vantrel2.stg"
sha256sum <"$folder/Vantrel2.stg" | cut -d ' ' -f 1 >"$folder/Vantrel2.stg.checksum"
touch -d '2001-01-01' "$folder/Vantrel2.stg"
printf 'my own help\r\n' >"$folder/vantrel2.hlp"
touch -d '2099-01-01' "$folder/vantrel2.hlp"
first_example=$(ls "$folder/examples" | head -n 1)
last_example=$(ls "$folder/examples" | tail -n 1)
printf 'my own version\r\n' >"$folder/examples/$first_example"
rm -f "$folder/examples/$last_example"
rm -f "$log"
if ! XDG_DATA_HOME="$data" "$moved/bin/vantrel2" 2>"$tmp/launcher.err"; then
    fail "launcher, later start: $(cat "$tmp/launcher.err")"
fi
check "settings file left as it was" cmp -s "$tmp/ini.before" "$folder/Vantrel2.ini"
check "settings file not rewritten" test "$(stat -c %Y "$folder/Vantrel2.ini")" = "$(date -d '2001-02-03 04:05:06' +%s)"
check "player's other files left alone" test "$(cat "$folder/notes.txt")" = "my notes"
check "the series put there before is replaced" cmp -s "$stg" "$folder/Vantrel2.stg"
check "the checksum follows the new series" \
    test "$(cat "$folder/Vantrel2.stg.checksum")" = "$(sha256sum <"$stg" | cut -d ' ' -f 1)"
check "a replaced series is not worth a word" test ! -s "$tmp/launcher.err"
check "newer help file kept" test "$(cat "$folder/vantrel2.hlp")" = "$(printf 'my own help\r')"
check "a sample the player changed is kept" \
    test "$(cat "$folder/examples/$first_example")" = "$(printf 'my own version\r')"
check "a sample the player removed comes back" \
    cmp -s "$moved/share/vantrel2/examples/$last_example" "$folder/examples/$last_example"
for f in "$folder"/* "$folder"/.[!.]*; do
    [ -e "$f" ] || continue
    case "$(basename "$f")" in
        Vantrel2.ini | Vantrel2.stg | Vantrel2.stg.checksum | vantrel2.hlp | vantrel2-en.hlp | notes.txt | examples) ;;
        *) fail "launcher left $(basename "$f") behind in the game folder" ;;
    esac
done
check "the game starts again in the game folder" test "$(sed -n 1p "$log" 2>/dev/null)" = "$folder"

# A series the player edited (the stage editor makes that easy) survives the next installation:
# it stays, the new series goes beside it, and the player is told once.
printf 'my own series\r\n' >"$folder/Vantrel2.stg"
cp "$folder/Vantrel2.stg" "$tmp/series.before"
touch -d '2001-01-01' "$folder/Vantrel2.stg"
for start in first second; do
    if ! XDG_DATA_HOME="$data" "$moved/bin/vantrel2" 2>"$tmp/launcher.$start.err"; then
        fail "launcher, edited series, $start start: $(cat "$tmp/launcher.$start.err")"
    fi
    check "the edited series is kept ($start start)" cmp -s "$tmp/series.before" "$folder/Vantrel2.stg"
    check "the new series is beside it ($start start)" cmp -s "$stg" "$folder/Vantrel2.new.stg"
done
check "the player is told where the new series is" grep -q "Vantrel2.new.stg" "$tmp/launcher.first.err"
check "the player is told once" test ! -s "$tmp/launcher.second.err"

# Without XDG_DATA_HOME (and with a relative one, which does not count) the folder is under HOME.
home="$tmp/ho me"
mkdir -p "$home"
rm -f "$log"
if ! (cd "$tmp" && HOME="$home" XDG_DATA_HOME="relative/data" "$moved/bin/vantrel2" 2>"$tmp/launcher.err"); then
    fail "launcher, HOME fallback: $(cat "$tmp/launcher.err")"
fi
check "game folder under HOME/.local/share" test "$(sed -n 1p "$log" 2>/dev/null)" = "$home/.local/share/vantrel2"
check "relative XDG_DATA_HOME ignored" test ! -e "$tmp/relative"

# The language is the one choice that reaches the game, as VANTREL2_LANG.
for choice in "--lang en" "--lang=en"; do
    rm -f "$log"
    # shellcheck disable=SC2086
    if ! XDG_DATA_HOME="$data" "$moved/bin/vantrel2" $choice 2>"$tmp/launcher.err"; then
        fail "launcher, $choice: $(cat "$tmp/launcher.err")"
    fi
    check "launcher passes $choice on as VANTREL2_LANG" test "$(sed -n 3p "$log" 2>/dev/null)" = en
    check "launcher gives the game no arguments for $choice" test "$(sed -n 2p "$log" 2>/dev/null)" = 0
    check "launcher says nothing of $choice" test ! -s "$tmp/launcher.err"
done

# --- The real game, started once headless through the launcher ---------------------------
# The game never ends by itself, so `timeout` ending it (status 124) means it started and ran;
# any other status means it failed or quit on its own.
real="$tmp/real data"
QT_QPA_PLATFORM=offscreen HOME="$home" XDG_DATA_HOME="$real" XDG_RUNTIME_DIR="" \
    timeout 3 "$prefix/bin/vantrel2" >"$tmp/game.log" 2>&1
status=$?
if [ "$status" -ne 124 ]; then
    fail "the installed game did not keep running (status $status): $(cat "$tmp/game.log")"
fi
check "real start: stage file in the game folder" cmp -s "$prefix/share/vantrel2/Vantrel2.stg" "$real/vantrel2/Vantrel2.stg"
check "real start: help file in the game folder" cmp -s "$prefix/share/vantrel2/vantrel2.hlp" "$real/vantrel2/vantrel2.hlp"

# --- The stage editor, started once headless on a sample stage ----------------------------
QT_QPA_PLATFORM=offscreen HOME="$home" XDG_RUNTIME_DIR="" XDG_CONFIG_HOME="$tmp/config" \
    timeout 3 "$prefix/bin/vantrel2-editor" "$prefix/share/vantrel2/examples/chain1.mt2" \
    >"$tmp/editor.log" 2>&1
status=$?
if [ "$status" -ne 124 ]; then
    fail "the installed editor did not keep running (status $status): $(cat "$tmp/editor.log")"
fi
out=$("$prefix/bin/vantrel2-editor" --help 2>&1)
check "editor --help tells its usage" grep -q '^usage: vantrel2-editor \[FILE\] \[--stage N\]' <<<"$out"
QT_QPA_PLATFORM=offscreen "$prefix/bin/vantrel2-editor" --no-such-option >/dev/null 2>&1
check "editor refuses an unknown option with status 2" test $? -eq 2

# --- The MIME type: a file manager opens *.mt2 in the editor -------------------------------
check "MIME type: application/x-vantrel2-stage" grep -q '<mime-type type="application/x-vantrel2-stage">' "$mime"
check "MIME type: glob *.mt2" grep -q '<glob pattern="\*.mt2"/>' "$mime"
check "MIME type: a Japanese comment" grep -q '<comment xml:lang="ja">' "$mime"
check "editor's entry opens the type" grep -qx 'MimeType=application/x-vantrel2-stage;' "$editor_desktop"
check "editor's entry takes a file" grep -qx 'Exec=vantrel2-editor %f' "$editor_desktop"
if command -v update-mime-database >/dev/null; then
    mimedb="$tmp/mime"
    mkdir -p "$mimedb/packages"
    cp "$mime" "$mimedb/packages/"
    if update-mime-database "$mimedb" >"$tmp/mime.log" 2>&1; then
        check "MIME database maps *.mt2 to the type" \
            grep -q '^[0-9]*:application/x-vantrel2-stage:\*\.mt2$' "$mimedb/globs2"
    else
        fail "update-mime-database: $(cat "$tmp/mime.log")"
    fi
else
    fail "update-mime-database is missing (scripts/install-deps test installs shared-mime-info)"
fi

# --- Desktop entry and metadata ----------------------------------------------------------
check "desktop entry: Exec=vantrel2" grep -qx 'Exec=vantrel2' "$desktop"
check "desktop entry: Icon=vantrel2" grep -qx 'Icon=vantrel2' "$desktop"
if [ -n "$metainfo" ]; then
    check "metadata launches vantrel2.desktop" \
        grep -q '<launchable type="desktop-id">vantrel2.desktop</launchable>' "$metainfo"
    check "metadata has a release $version" grep -q "<release version=\"$version\"" "$metainfo"
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
    check "metadata file named after its id" test "$(basename "$metainfo")" = "$id.metainfo.xml"
    # The game plays with the mouse and with the keyboard alike.
    for control in pointing keyboard; do
        check "metadata recommends $control control" grep -q "<control>$control</control>" "$metainfo"
    done
fi
if [ -n "$editor_metainfo" ]; then
    check "editor's metadata has a release $version" grep -q "<release version=\"$version\"" "$editor_metainfo"
    check "editor's metadata provides the binary" grep -q '<binary>vantrel2-editor</binary>' "$editor_metainfo"
    check "editor's metadata provides the MIME type" \
        grep -q '<mediatype>application/x-vantrel2-stage</mediatype>' "$editor_metainfo"
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$editor_metainfo")
    check "editor's metadata file named after its id" test "$(basename "$editor_metainfo")" = "$id.metainfo.xml"
fi
if command -v desktop-file-validate >/dev/null; then
    for entry in "$desktop" "$editor_desktop"; do
        out=$(desktop-file-validate "$entry" 2>&1)
        check "desktop-file-validate $(basename "$entry"): $out" test $? -eq 0 -a -z "$out"
    done
else
    fail "desktop-file-validate is missing (scripts/install-deps test installs desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null && [ -n "$metainfo" ] && [ -n "$editor_metainfo" ]; then
    for component in "$metainfo" "$editor_metainfo"; do
        out=$(appstreamcli validate --pedantic --no-net --no-color "$component" 2>&1)
        check "appstreamcli validate --pedantic $(basename "$component"): $out" test $? -eq 0
        # Infos are fine; an error, a warning or a pedantic note is not.
        check "appstreamcli validate --pedantic notes: $out" \
            test -z "$(printf '%s\n' "$out" | grep -E '^[EWP]:')"
        # AppStream 1.0 names the developer with <developer id="..."><name>; Debian 12's
        # appstreamcli does not know the old tag is deprecated.
        check "$(basename "$component") names its developer in <developer>" \
            grep -q '<developer id="[^"]*">' "$component"
        check "$(basename "$component") has no deprecated <developer_name>" \
            test -z "$(grep '<developer_name>' "$component")"
    done
else
    fail "appstreamcli or a metadata file is missing (scripts/install-deps test installs appstream)"
fi

# --- The Debian package ------------------------------------------------------------------
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null && command -v file >/dev/null; then
    # Packages and cpack's staging go to the scratch folder; the build tree is only read.
    if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1; then
        fail "cpack -G DEB: $(cat "$tmp/cpack.log")"
    else
        deb=$(ls "$tmp/package"/vantrel2_*.deb 2>/dev/null | head -n 1)
        check "package file vantrel2_${version}_<arch>.deb made" test -n "$deb"
        if [ -n "$deb" ]; then
            check "package named for version $version" test "$(basename "$deb")" = "vantrel2_${version}_$(dpkg --print-architecture).deb"
            dpkg-deb -c "$deb" | awk '{print $NF}' >"$tmp/contents"
            for f in ./usr/bin/vantrel2 ./usr/bin/vantrel2-stage ./usr/libexec/vantrel2 \
                     ./usr/bin/vantrel2-editor ./usr/share/applications/vantrel2-editor.desktop \
                     ./usr/share/mime/packages/vantrel2-mt2.xml \
                     "./usr/share/metainfo/$(basename "$editor_metainfo")" \
                     ./usr/share/icons/hicolor/48x48/mimetypes/application-x-vantrel2-stage.png \
                     ./usr/share/vantrel2/Vantrel2.stg ./usr/share/vantrel2/vantrel2.hlp \
                     ./usr/share/applications/vantrel2.desktop \
                     "./usr/share/metainfo/$(basename "$metainfo")" \
                     ./usr/share/icons/hicolor/256x256/apps/vantrel2.png \
                     ./usr/share/icons/hicolor/32x32/apps/vantrel2.png \
                     ./usr/share/doc/vantrel2/README.md; do
                check "package holds $f" grep -qx -- "$f" "$tmp/contents"
            done
            check "package holds nothing outside /usr" test -z "$(grep -v -e '^\./$' -e '^\./usr' "$tmp/contents")"
            check "package section games" test "$(dpkg-deb -f "$deb" Section)" = games
            check "package version $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
            depends=$(dpkg-deb -f "$deb" Depends)
            for p in fonts-ipafont-gothic fonts-ipafont-mincho libqt6widgets6 libqt6gui6; do
                check "package depends on $p (Depends: $depends)" grep -q "\\b$p\\b" <<<"$depends"
            done
        fi
    fi
else
    fail "dpkg-deb, dpkg-shlibdeps or file is missing (scripts/install-deps test installs them)"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install checks passed"
