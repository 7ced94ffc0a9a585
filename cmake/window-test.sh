#!/bin/sh
# Runs one window test. When CTest hands out X servers (scripts/test starts
# one per job), the test gets its own, so tests side by side never share
# focus, pointer or stacking; otherwise it uses $DISPLAY as it is.
case "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" in
  id:d*)
    d=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:d}
    DISPLAY=":${d%%,*}"
    export DISPLAY
    ;;
esac
# The GL driver keeps allocations alive until exit: no leak check here.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
exec "$@"
