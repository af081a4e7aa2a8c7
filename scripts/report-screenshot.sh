#!/usr/bin/env bash
# Makes docs/report.png: the HTML report of the report tests' sample rows, as headless Chromium
# draws it (light colours; the test build must be built first).
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/report.png}")
BVLC_REPORT_SCREENSHOT=$output build/test/tests/test_core_report \
  --gtest_filter='HtmlReportInChromium.ShowsTheCountsAndABarPerHost'
echo "written: $output"
