#!/usr/bin/env bash
# The man pages format without a warning, and name exactly the options and commands the programs' help
# prints, as the bash completion offers them. usage: man_check.sh MAN_DIR COMPLETION RIGVIEW_CLI RIGVIEW
set -euo pipefail
man_dir="$1" completion="$2" cli="$3" gui="$4"
status=0
for page in "$man_dir"/rigview.1 "$man_dir"/rigview-cli.1; do
  warnings="$(LC_ALL=C.UTF-8 groff -man -z -ww -rCHECKSTYLE=3 "$page" 2>&1)"
  [ -z "$warnings" ] || { echo "$page: $warnings" >&2; status=1; }
done

rendered() { LC_ALL=C.UTF-8 MANWIDTH=2000 man -l "$1" 2>/dev/null | col -b; }
options() { grep -o -- '--[a-z][a-z-]*' | grep -vx -- '--help\|--help-all\|--version' | sort -u || true; }
same() {  # what, from help, from the man page
  if [ "$2" != "$3" ]; then
    echo "$1 differ: help has [$(echo $2)], the man page [$(echo $3)]" >&2
    status=1
  fi
}

cli_page="$(rendered "$man_dir/rigview-cli.1")"
commands_help="$("$cli" --help | sed -n '/^commands:/,/^$/p' | awk 'NF>1 {print $1}' | sort -u)"
commands_man="$(sed -n '/^COMMANDS/,/^OPTIONS/p' <<<"$cli_page" | awk '/^   [a-z]+$/ {print $1}' | sort -u)"
same "rigview-cli commands" "$commands_help" "$commands_man"
for command in $commands_help; do
  help_opts="$("$cli" "$command" --help | options)"
  synopsis_opts="$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$cli_page" | grep -- "^ *rigview-cli $command " | options)"
  same "rigview-cli $command options" "$help_opts" "$synopsis_opts"
  completed_opts="$(grep -E "^ *$command\) options=" "$completion" | options)"
  same "rigview-cli $command completions" "$help_opts" "$completed_opts"
done

gui_page="$(rendered "$man_dir/rigview.1")"
help_opts="$(QT_QPA_PLATFORM=offscreen "$gui" --help 2>/dev/null | options)"
man_opts="$(sed -n '/^OPTIONS/,/^EXIT STATUS/p' <<<"$gui_page" | grep -- '^ *--' | options)"
same "rigview options" "$help_opts" "$man_opts"
exit $status
