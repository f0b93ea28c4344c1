#!/usr/bin/env bash
# Reads every drawing in a folder with one independent reader; each must read every file.
# Usage: read_drawings.sh READER FOLDER [DXF_READBACK_SCRIPT]
#   libreoffice  LibreOffice Draw, headless, converts each drawing to PDF (exit 77, skipped,
#                when soffice isn't installed)
#   ezdxf        ezdxf's strict load and audit (the tests' dxf_readback.py)
#   ogrinfo      GDAL's DXF driver, which must find the drawing's features
set -euo pipefail
reader=$1 folder=$2 readback=${3:-}
drawings=("$folder"/*.dxf)
if [ ! -f "${drawings[0]}" ]; then
    echo "FAIL: no drawings in $folder" >&2
    exit 1
fi
# shellcheck source=scripts/lib/checks.sh
. "$(dirname "$0")/../../scripts/lib/checks.sh"

case "$reader" in
libreoffice)
    if ! command -v soffice >/dev/null; then
        echo "soffice is not installed (libreoffice-draw-nogui, in the test packages): skipped"
        exit 77
    fi
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    # A profile of its own, so that no running or earlier LibreOffice interferes.
    soffice --headless --norestore "-env:UserInstallation=file://$work/profile" \
        --convert-to pdf --outdir "$work/pdf" "${drawings[@]}" >"$work/soffice.log" 2>&1 || true
    for drawing in "${drawings[@]}"; do
        pdf="$work/pdf/$(basename "${drawing%.dxf}").pdf"
        if [ ! -s "$pdf" ] || [ "$(head -c 5 "$pdf")" != "%PDF-" ]; then
            fail "LibreOffice Draw did not open $(basename "$drawing")"
        fi
    done
    if [ "$failures" -ne 0 ]; then
        cat "$work/soffice.log" >&2
    fi
    ;;
ezdxf)
    for drawing in "${drawings[@]}"; do
        if ! report="$(/usr/bin/python3 "$readback" "$drawing" 2>&1)"; then
            fail "ezdxf does not read $(basename "$drawing") cleanly: $report"
        fi
    done
    ;;
ogrinfo)
    for drawing in "${drawings[@]}"; do
        if ! report="$(ogrinfo -ro -al -so "$drawing" 2>&1)" ||
            ! grep -qE '^Feature Count: [1-9]' <<<"$report"; then
            fail "ogrinfo does not read the features of $(basename "$drawing"): $report"
        fi
    done
    ;;
*)
    echo "usage: read_drawings.sh libreoffice|ezdxf|ogrinfo FOLDER [DXF_READBACK_SCRIPT]" >&2
    exit 2
    ;;
esac

finish "$reader read all ${#drawings[@]} drawings" \
    "%d of ${#drawings[@]} drawings not read by $reader"
