# Headless desktop services for tests and screenshots: an X server, a
# compositor, a D-Bus session with a notification daemon, a tray and a null
# sound sink. Source this file, then `start_services` and `stop_services`.

SERVICE_PIDS=()

start_services() {
  local display_num="${1:-$(( 90 + RANDOM % 400 ))}"
  export LUNOBE_SERVICE_DIR
  LUNOBE_SERVICE_DIR="$(mktemp -d /tmp/lunobe-services.XXXXXX)"
  chmod 700 "$LUNOBE_SERVICE_DIR"
  export XDG_RUNTIME_DIR="$LUNOBE_SERVICE_DIR/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

  while [ -e "/tmp/.X${display_num}-lock" ]; do display_num=$((display_num + 1)); done
  Xvfb ":$display_num" -screen 0 1920x1080x24 -nolisten tcp >"$LUNOBE_SERVICE_DIR/xvfb.log" 2>&1 &
  SERVICE_PIDS+=($!)
  export DISPLAY=":$display_num"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

  xcompmgr -n >"$LUNOBE_SERVICE_DIR/xcompmgr.log" 2>&1 &
  SERVICE_PIDS+=($!)

  local dbus_out
  dbus_out="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS="$(echo "$dbus_out" | sed -n 1p)"
  SERVICE_PIDS+=("$(echo "$dbus_out" | sed -n 2p)")

  dunst >"$LUNOBE_SERVICE_DIR/dunst.log" 2>&1 &
  SERVICE_PIDS+=($!)
  trayer --edge top --align right --widthtype request --height 24 >"$LUNOBE_SERVICE_DIR/trayer.log" 2>&1 &
  SERVICE_PIDS+=($!)

  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" \
    >"$LUNOBE_SERVICE_DIR/pulse.log" 2>&1 &
  SERVICE_PIDS+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.3
}

stop_services() {
  local pid
  for pid in "${SERVICE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${SERVICE_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  SERVICE_PIDS=()
  [ -n "${LUNOBE_SERVICE_DIR:-}" ] && rm -rf "$LUNOBE_SERVICE_DIR"
}
