#!/bin/sh
# Gives a test a fresh private home (config, data, temp) and runs it.
home="$1"; shift
rm -rf "$home" && mkdir -p "$home/config" "$home/data" "$home/tmp" || exit 1
exec "$@"
