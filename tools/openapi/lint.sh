#!/usr/bin/env bash
# Lints the control API's OpenAPI document with Redocly's CLI at the version
# package-lock.json pins (installed by tools/setup.sh), under the rules of
# redocly.yaml beside this script. Exit 0 when it finds nothing.
# Usage: lint.sh [document]   (controle/openapi.json by default)
set -euo pipefail
aqui="$(cd "$(dirname "$0")" && pwd)"
documento="${1:-$aqui/../../controle/openapi.json}"
redocly="$aqui/node_modules/.bin/redocly"
if [ ! -x "$redocly" ]; then
  echo "no $redocly: run tools/setup.sh (npm ci in tools/openapi)" >&2
  exit 1
fi
export REDOCLY_TELEMETRY=off REDOCLY_SUPPRESS_UPDATE_NOTICE=true NO_UPDATE_NOTIFIER=1
exec "$redocly" lint --config "$aqui/redocly.yaml" --format stylish "$documento"
