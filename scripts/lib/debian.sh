# shellcheck shell=bash
# Sourced: facts of the Debian system this runs on, and of its package versions and sources.
#   debian_release              the release's code name (bookworm, trixie); empty where none
#   debian_name                 the release's full name (Debian GNU/Linux 12 (bookworm))
#   upstream_version VERSION    a package version without epoch, revision and repack suffix:
#                               6.4.2+dfsg-10 -> 6.4.2
#   switched_to_release RELEASE copies apt sources (one-line or deb822 entries) from the
#                               standard input, the host's release and its -updates and
#                               -security suites renamed to RELEASE
# shellcheck source=/dev/null
debian_release() { (. /etc/os-release && echo "${VERSION_CODENAME:-}"); }
# shellcheck source=/dev/null
debian_name() { (. /etc/os-release && echo "${PRETTY_NAME:-}"); }

upstream_version() { sed -E 's/^[0-9]+://; s/-[^-]*$//; s/[+~].*$//' <<<"$1"; }

switched_to_release() {
  local host
  host="$(debian_release)"
  if [ -n "$host" ] && [ "$host" != "$1" ]; then
    sed -E "/^(deb|deb-src|Suites:)/ s/\<$host\>/$1/g"
  else
    cat
  fi
}
