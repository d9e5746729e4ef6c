#!/usr/bin/env bash
# Fails when a file of src/ reads the time of day itself instead of asking
# the Clock it was given: QDate::currentDate(), QDateTime::currentDateTime(),
# QTime::currentTime() and their UTC and epoch variants belong in the clock's
# own file (platform/Clock.h, platform/Clock.cpp) and nowhere else.
set -euo pipefail
cd "$(dirname "$0")/../src"
pattern='\b(QDate::currentDate|QTime::currentTime|QDateTime::currentDateTime(Utc)?|QDateTime::currentM?[Ss]ecsSinceEpoch|QDateTime::currentSecsSinceEpoch)\b'
found=$(grep -rEn --include='*.h' --include='*.cpp' "$pattern" . | sed 's#^\./##' \
        | grep -Ev '^platform/Clock\.(h|cpp):' || true)
if [ -n "$found" ]; then
    echo "The time of day read outside the Clock (ask the Clock the part was given):" >&2
    echo "$found" >&2
    exit 1
fi
