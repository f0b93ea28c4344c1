# shellcheck shell=bash
# Sourced by scripts that make many checks and go on after a failed one:
#   fail WHAT                says "FAIL: WHAT" on the standard error and counts it in `failures`
#   finish PASSED [FAILED]   ends the script: when a check failed, with status 1 and FAILED on the
#                            standard error (%d stands for the count; default "%d check(s)
#                            failed"), else with PASSED
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

finish() {
  local failed="${2:-%d check(s) failed}"
  if [ "$failures" -ne 0 ]; then
    echo "${failed//%d/$failures}" >&2
    exit 1
  fi
  echo "$1"
}
