# The build's table of programs for a shell script (sourced):
#   read_programs BUILD_DIR
# reads BUILD_DIR/programs.tsv (written by cmake/program.cmake) into
#   programs   the names, in their order
#   folder[NAME] result[NAME] sample[NAME] reads[NAME] keys[NAME]
# result and sample are empty for none; reads is file, typed or nothing;
# keys is what the program's waits take in a run on its sample, as
# printf's %b takes it.
read_programs() {
  local name f r s i k
  programs=()
  declare -gA folder=() result=() sample=() reads=() keys=()
  [ -f "$1/programs.tsv" ] || { echo "no $1/programs.tsv: not a configured build" >&2; return 1; }
  while IFS=$'\t' read -r name f r s i k; do
    programs+=("$name")
    folder[$name]=$f
    [ "$r" = - ] && r=
    [ "$s" = - ] && s=
    result[$name]=$r
    sample[$name]=$s
    reads[$name]=$i
    keys[$name]=$k
  done < "$1/programs.tsv"
}

# The samples of the programs, each once, in the programs' order.
samples_of_programs() {
  local p seen=" "
  for p in "${programs[@]}"; do
    [ -n "${sample[$p]}" ] && [[ $seen != *" ${sample[$p]} "* ]] || continue
    seen+="${sample[$p]} "
    echo "${sample[$p]}"
  done
}

# sample_input NAME SAMPLES_DIR: what a run of NAME on its sample (in
# SAMPLES_DIR) takes on standard input: the sample's lines, for a program
# that reads typed lines, then the keys its waits take.
sample_input() {
  if [ "${reads[$1]}" = typed ]; then cat "$2/${sample[$1]}"; fi
  printf '%b' "${keys[$1]}"
}
