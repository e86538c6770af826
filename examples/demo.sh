#!/bin/sh
# The demo: build gorsk, then show what it can do today.
set -e
gorsk=${1:-build/gorsk}
"$gorsk" --version
