#!/bin/sh
# Installs the Debian packages listed in tools/debian-packages.txt that are
# missing on this machine, and the PulseAudio daemon for the desktop sound test
# (see below). Runs apt-get as root, or through sudo.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
list=$(sed -e 's/#.*//' "$here/debian-packages.txt" | awk 'NF { print $1 }')

# Debian's pulseaudio package conflicts with pipewire-alsa, which the PipeWire run
# of the sound test needs, so the two cannot be installed side by side. Where the
# package is not installed, its dependencies are, and the daemon is unpacked from
# it into a folder of its own, which tests/desktop/PulseAudioServer.h looks in.
pulse_root=${TAVOLIM_PULSEAUDIO_ROOT:-/opt/tavolim-test/pulseaudio}
need_pulse_daemon=no
if ! command -v pulseaudio >/dev/null 2>&1 && [ ! -x "$pulse_root/usr/bin/pulseaudio" ]; then
    need_pulse_daemon=yes
fi

missing=""
for pkg in $list; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done

[ -z "$missing" ] && [ "$need_pulse_daemon" = no ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "install-deps: these are missing and neither root nor sudo is available:$missing" \
         "$( [ "$need_pulse_daemon" = yes ] && echo "(and the PulseAudio daemon)")" >&2
    exit 1
fi

$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
if [ -n "$missing" ]; then
    echo "install-deps: installing$missing"
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

if [ "$need_pulse_daemon" = yes ]; then
    echo "install-deps: unpacking the PulseAudio daemon into $pulse_root"
    # Only the dependencies not installed yet: naming an installed one would upgrade it.
    deps=""
    for pkg in $(apt-cache show --no-all-versions pulseaudio | sed -n 's/^Depends: //p' |
                 tr ',' '\n' | sed -e 's/|.*//' -e 's/(.*//' -e 's/[[:space:]]//g'); do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            deps="$deps $pkg"
        fi
    done
    if [ -n "$deps" ]; then
        # shellcheck disable=SC2086
        $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $deps
    fi
    download=$(mktemp -d)
    chmod 755 "$download"
    (cd "$download" && apt-get download pulseaudio)
    $as_root mkdir -p "$pulse_root"
    $as_root dpkg-deb -x "$download"/pulseaudio_*.deb "$pulse_root"
    rm -rf "$download"
fi
