# Helpers for the tests that drive the windowed game on a virtual display (with no window
# manager); source it after setting $kelvar.
#   start_display      sets $work to a new folder and starts Xvfb on a free display; both
#                      go when the script exits. Exits 77 (skipped) when Xvfb is not
#                      installed.
#   run_window ARGS    runs the windowed game on that display, its save in $work/data,
#                      its log and cache in $work/state and $work/cache.

start_display() {
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed: the window test is skipped"
    exit 77
  fi
  work=$(mktemp -d)
  xvfb_pid=
  trap window_cleanup EXIT INT TERM
  # Xvfb picks a free display itself and writes its number to the file.
  Xvfb -displayfd 3 -screen 0 600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
  fi
  display=:$(cat "$work/display")
  # The software GL driver is kept loaded to the end of the process: unloaded at exit,
  # the memory its globals hold would read as leaked to the sanitizer build's leak check
  # (which runs here as everywhere; tests/sanitizers/lsan.supp names what is not ours).
  gl_driver=
  for lib in /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
    if [ -e "$lib" ]; then gl_driver="${gl_driver:+$gl_driver:}$lib"; fi
  done
}

window_cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}

run_window() {
  DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy LD_PRELOAD="$gl_driver" \
    XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" "$kelvar" --data-dir "$work/data" "$@"
}
