# Sourced by the checks of the Windows window: the window started on a Wine desktop of its own and
# stopped with every Wine process. Needs $window_exe (the window's program) and $work (a folder of
# the check's own, where Wine's messages are kept).
export WINEDLLOVERRIDES="winemenubuilder.exe=d" # nothing of Wine's own outside the prefix
key() { xdotool key --delay 20 "$@" 2>/dev/null; } # xdotool's complaints about a bare X server aside
fail() { echo "$*" >&2; exit 1; }

# Puts standard input on the X clipboard and waits until the clipboard serves it whole. xclip stays
# behind to serve it and quits when a reader's window goes away mid-transfer (a Wine process
# stopped while it reads), leaving the clipboard empty: so put it there only once the window that
# pastes it is up, and try again if it was lost.
put_on_clipboard() {
  cat >"$work/clipboard"
  for _ in 1 2 3; do
    xclip -selection clipboard <"$work/clipboard" 2>/dev/null
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null | cmp -s - "$work/clipboard" && return
  done
  fail "the clipboard did not keep what was put on it"
}

program=
# Stops the window and every Wine process, and waits until Wine's server is gone: a window started
# while the last server still shuts down may join it and never show.
stop_window() {
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  program=
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# Starts the window with the arguments on a Wine desktop named $1 of $desktop_size (1280x900 unless
# set), waits for a window whose title matches $2, and gives that desktop the keys; $desktop is
# then the desktop's X window. A start whose window does not show within 90 s is reported with the
# windows there are and Wine's last messages, and tried once more.
open_on_desktop() { # desktop-name title-pattern [arguments...]
  local name="$1" title="$2"
  shift 2
  for attempt in 1 2; do
    stop_window
    wine explorer /desktop="$name","${desktop_size:-1280x900}" "$window_exe" "$@" >"$work/wine.log" 2>&1 &
    program=$!
    if timeout 90 xdotool search --sync --name "$title" >/dev/null 2>&1; then
      desktop=$(timeout 30 xdotool search --sync --name 'Wine desktop' 2>/dev/null | head -n 1)
      xdotool windowfocus "$desktop" 2>/dev/null
      sleep 2 # a first start of Wine may still be busy after mapping the window
      return
    fi
    echo "start $attempt: no window titled «$title» within 90 s; windows:" \
      "$(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|');" \
      "Wine said: $(tail -n 5 "$work/wine.log" | tr '\n' '|')" >&2
  done
  fail "the window did not start"
}

# Presses F7 until the planner's table (control 2) has the focus, as opening the planner leaves
# it; $1 is the command that prints the window's window_peek lines. A key sent while Wine still
# settles a new window may be lost: after 10 s without the table, a click on the window's first
# caption gives it the keys again and F7 is pressed once more (a press after a late opening closes
# the planner, and the next opens it again).
open_planner() { # peek-command
  local x y
  for _ in 1 2 3 4; do
    key F7
    for _ in $(seq 20); do
      [ "$("$1" | awk -F'\t' '$4 == 1 { id = $2 } END { print id }')" = 2 ] && return
      sleep 0.5
    done
    IFS=, read -r x y _ <<<"$("$1" | sed -n 1p | cut -f 3)"
    xdotool windowfocus "$desktop" mousemove --window "$desktop" $((x + 30)) $((y + 18)) click 1 2>/dev/null
    sleep 1
  done
  fail "F7 did not open the planner: the focus is on «$("$1" | awk -F'\t' '$4 == 1')»"
}
