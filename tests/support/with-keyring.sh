#!/usr/bin/env bash
# with-keyring.sh PROGRAM [ARGS...]: runs PROGRAM on a session bus of its own with an unlocked
# gnome-keyring on it, both started here for the program and ended after it; answers its status.
# HOME and the XDG folders lie in a temporary folder, removed afterwards, so no keyring of the
# user's is touched. Needs dbus-run-session, dbus-send and gnome-keyring-daemon.
set -euo pipefail

if [ "${1-}" != "--on-bus" ]; then
  [ $# -gt 0 ] || { echo "usage: $0 PROGRAM [ARGS...]" >&2; exit 2; }
  WITH_KEYRING_DIR=$(mktemp -d)
  trap 'rm -rf "$WITH_KEYRING_DIR"' EXIT
  mkdir -p "$WITH_KEYRING_DIR"/{home,data,config,cache}
  mkdir -m 700 "$WITH_KEYRING_DIR/runtime"
  export WITH_KEYRING_DIR HOME="$WITH_KEYRING_DIR/home" XDG_DATA_HOME="$WITH_KEYRING_DIR/data" \
    XDG_CONFIG_HOME="$WITH_KEYRING_DIR/config" XDG_CACHE_HOME="$WITH_KEYRING_DIR/cache" \
    XDG_RUNTIME_DIR="$WITH_KEYRING_DIR/runtime"
  # QtKeychain picks its backend by the desktop: with none named it takes the Secret Service.
  unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
  status=0
  dbus-run-session -- "$0" --on-bus "$@" || status=$?
  exit "$status"
fi
shift

# On the bus: a keyring whose login collection is made and unlocked with a throw-away password.
log="$WITH_KEYRING_DIR/keyring.log"
head -c 18 /dev/urandom | base64 | tr -d '\n' |
  gnome-keyring-daemon --foreground --unlock --components=secrets >"$log" 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true' EXIT

# Ready once it owns the Secret Service's name: a call before that would start another keyring.
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 200); do
  owned && break
  kill -0 "$daemon" 2>/dev/null || break
  sleep 0.05
done
if ! owned; then
  echo "with-keyring: gnome-keyring-daemon did not start:" >&2
  cat "$log" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
