#!/usr/bin/env bash
# Runs a slow check (a build, an install, a package, a virtual X server) only in the whole run
# that `make test` (VELMORA_FULL_TESTS=1) and CI (CI=true) make; a developer's quick `ctest`
# reports it skipped with its reason (exit 77, the tests' SKIP_RETURN_CODE) instead.
# Usage: full-run-only.sh REASON COMMAND [ARG...]
set -euo pipefail
reason=$1
shift
if [[ -z ${VELMORA_FULL_TESTS:-} && -z ${CI:-} ]]; then
    echo "skipped: $reason; it runs in make test, or with VELMORA_FULL_TESTS=1 or CI set"
    exit 77
fi
exec "$@"
