#!/bin/sh
# Runs a command with XDG_CONFIG_HOME set to a new folder under /tmp, removed
# when the command ends. The programs keep their settings there, and the font
# library reads its configuration from there: it loses memory while doing so
# when the folder's path is long (some hundred characters), which the leak
# checker reports. A folder of the build tree is as deep as the checkout.
#
#   short_config_home.sh COMMAND [ARG...]
dir=$(mktemp -d /tmp/tlb-config-XXXXXX) || exit 1
trap 'rm -rf "$dir"; exit 143' TERM
trap 'rm -rf "$dir"; exit 130' INT
XDG_CONFIG_HOME=$dir "$@"
status=$?
rm -rf "$dir"
exit "$status"
