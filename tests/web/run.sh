#!/usr/bin/env bash
# The browser test: builds the web version (scripts/web.sh --build-only), installs Debian's Chromium
# and the test's driver (npm, kept in build-web/npm and installed again only when its list changes),
# then plays through the game in headless Chromium. Extra arguments go to the test (--shots DIR).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/web.sh --build-only
bash scripts/deps.sh chromium
if ! command -v npm >/dev/null 2>&1; then
  echo "tests/web/run.sh: npm is missing (it comes with Node.js 20 or newer, which the test's driver needs)" >&2
  exit 1
fi
mkdir -p build-web/npm
if ! cmp -s tests/web/package.json build-web/npm/package.json || [ ! -d build-web/npm/node_modules/playwright-core ]; then
  echo "==> Installing the browser test's driver from npm"
  cp tests/web/package.json build-web/npm/package.json
  # The driver alone: it is pointed at Debian's Chromium and downloads no browser of its own.
  (cd build-web/npm && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
node tests/web/browser-test.mjs build-web/site "$@"
