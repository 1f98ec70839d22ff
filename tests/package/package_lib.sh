# Helpers of the tests of the installed game; source it after setting $work.

fail() { echo "FAIL: $*" >&2; exit 1; }

# check_installed PREFIX: PREFIX holds the game the FHS way (bin/, share/kelvar, the menu
# entry, its icon at every size it comes in, the metainfo), and the menu entry's command,
# started from another working folder, plays 5 s headless on a new save with the content
# installed beside it; without that content it says so in one line and exits 1.
check_installed() {
  local prefix=$1 entry program icon
  entry=$(find "$prefix/share/applications" -name '*.desktop')
  [ -n "$entry" ] || fail "no menu entry in $prefix/share/applications"
  ls "$prefix"/share/metainfo/*.metainfo.xml > /dev/null || fail "no metainfo in $prefix/share/metainfo"
  [ -f "$prefix/share/kelvar/settings.json" ] || fail "no content in $prefix/share/kelvar"

  icon=$(sed -n 's/^Icon=//p' "$entry")
  python3 - "$prefix/share/icons/hicolor" "$icon" <<'PY' || fail "the icons are not right"
import pathlib, struct, sys
theme, name = pathlib.Path(sys.argv[1]), sys.argv[2]
icons = sorted(theme.glob("*/apps/" + name + ".png"))
if not any(icon.parent.parent.name == "48x48" for icon in icons):
    sys.exit("no %s.png of 48x48 in %s" % (name, theme))
for icon in icons:
    data = icon.read_bytes()
    width, height = struct.unpack(">II", data[16:24])
    if data[:8] != b"\x89PNG\r\n\x1a\n" or icon.parent.parent.name != "%dx%d" % (width, height):
        sys.exit("%s is not a PNG of its folder's size" % icon)
PY

  # The command names the program alone, found on the PATH the prefix's bin/ is on.
  program=$(sed -n 's/^Exec=//p' "$entry")
  [[ $program =~ ^[a-z]+$ ]] || fail "the menu entry's command is '$program', not a program on the PATH"
  [ -x "$prefix/bin/$program" ] || fail "$prefix/bin/$program is not there"
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && PATH="$prefix/bin:$PATH" "$program" --headless --seconds 5 --data-dir "$work/data") \
    > "$work/play.log" 2> "$work/play.err" || { cat "$work/play.err"; fail "the installed game did not play"; }
  grep -q 'Game data invalid!' "$work/play.log" || fail "the installed game did not start on a new save"
  grep -q '^kelvar: ran 5.0 s of game time' "$work/play.err" || fail "the installed game did not play 5 s"

  mv "$prefix/share/kelvar" "$prefix/share/kelvar.away"
  local code=0
  (cd "$work/elsewhere" && "$prefix/bin/$program" --headless --seconds 0 --data-dir "$work/data") \
    > /dev/null 2> "$work/bare.err" || code=$?
  mv "$prefix/share/kelvar.away" "$prefix/share/kelvar"
  [ "$code" = 1 ] || fail "without its content the game exited with $code, not 1"
  grep -q '^kelvar: no content folder ../share/kelvar beside the executable' "$work/bare.err" ||
    fail "without its content the game did not say so: $(cat "$work/bare.err")"
}
