# bash completion for pictor: commands, their options, and files.
_pictor() {
  local cur prev words cword
  _init_completion || return
  local commands="check make render mask help"
  local image="--width --aspect --threshold --ink --invert --edges"
  local command="" i
  for ((i = 1; i < cword; i++)); do
    case "${words[i]}" in
      check|make|render|mask|help) command=${words[i]}; break ;;
    esac
  done
  case "$prev" in
    --ink) COMPREPLY=($(compgen -W "alpha dark light" -- "$cur")); return ;;
    --color) COMPREPLY=($(compgen -W "auto always never" -- "$cur")); return ;;
    --digit) COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9" -- "$cur")); return ;;
    --width|--aspect|--threshold|--comment|--free-text) return ;;
    -o|--output|--program|--mask) _filedir; return ;;
  esac
  local options
  case "$command" in
    "") options="--help --version --color"
        [[ $cur != -* ]] && { COMPREPLY=($(compgen -W "$commands" -- "$cur")); return; } ;;
    check) options="--help --program --list-rules" ;;
    make) options="--help -o --output --comment --free-text --program --fit $image" ;;
    render) options="--help --digit --mask $image" ;;
    mask) options="--help -o --output $image" ;;
    help) COMPREPLY=($(compgen -W "check make render mask" -- "$cur")); return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    _filedir
  fi
} && complete -F _pictor pictor
