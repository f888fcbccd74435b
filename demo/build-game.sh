#!/usr/bin/env bash
# Builds the game folder from the readable sources in demo/: the asset folders, the generated
# pictures, sounds and movies of demo/assets.tsv, the database files (only when missing, so the
# saves and settings of a played game survive), the scrambled scripts and the archive ./06.rvk5.
#   build-game.sh --tool TOOL --src DEMO_DIR --out GAME_DIR [--work DIR] [--jobs N] [--lint] [--labels]
# DIR (default: GAME_DIR/../demo-work) holds what the build keeps between runs outside the game
# folder: the record of made assets and the overlay pictures packed into ./06.rvk5.
# --lint (make game): once the folder is written, every script changed since it last linted
# without an error is linted against it; its errors and warnings go to standard error in the
# compilers' form, and an error makes the exit status 1 (the folder stays written).
# --labels writes each picture's file name, label and state over it (for checking the assets;
# make game LABELS=1); a build without it makes every picture again without them.
set -eu

tool="" src="" out="" work="" jobs="" lint="" labels=0
while [ $# -gt 0 ]; do
  case "$1" in
    --tool) tool=$2; shift 2 ;;
    --src) src=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --lint) lint=1; shift ;;
    --labels) labels=1; shift ;;
    *) echo "build-game: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$src" ] || [ -z "$out" ]; then
  echo "usage: build-game.sh --tool TOOL --src DEMO_DIR --out GAME_DIR [--work DIR] [--jobs N] [--lint] [--labels]" >&2
  exit 2
fi
src_named=${src%/}  # the sources as the caller named them: lint names the scripts so
src=$(cd "$src" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ -n "$work" ] || work=$(dirname "$out")/demo-work
mkdir -p "$work"
work=$(cd "$work" && pwd)
[ -n "$jobs" ] || jobs=$(nproc 2>/dev/null || echo 2)

say() { echo "build-game: $*"; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
started=$(now)

for d in 01 02 03 04 05 07 08 09 back bgm se script save saved_screen; do mkdir -p "$out/$d"; done

# What the scenario writer's tool can do: its sub-commands as its --help lists them.
tool_help=""
if [ -n "$tool" ] && [ -x "$tool" ]; then tool_help=$("$tool" --help 2>&1 || true); fi
tool_has() { printf '%s\n' "$tool_help" | grep -qw -- "$1"; }

# ---------------------------------------------------------------------------------------------
# Database files: made when missing, and given the rows added to the data since (the t_scenario
# rows of new scripts, new gallery entries and tracks). mkdb keeps every row of an existing file
# as it is, so saves, settings and unlocks survive.
# ---------------------------------------------------------------------------------------------
shopt -s nullglob
sources=("$src"/scripts/*.txt)
shopt -u nullglob
script_names=$(for txt in "${sources[@]}"; do echo "${txt##*/}"; done)
scripts_record="$work/scripts.known"
data_merged="$work/db.merged"
if [ ! -f "$out/Description" ] || [ ! -f "$out/vector" ] ||
  [ "$script_names" != "$(cat "$scripts_record" 2>/dev/null)" ] || [ ! -f "$data_merged" ] ||
  { [ -d "$src/db" ] && [ -n "$(find "$src/db" -newer "$data_merged" -print -quit)" ]; }; then
  if ! tool_has mkdb; then
    say "lanternfall-tool has no 'mkdb' yet: the database files are not made"
  elif [ ! -d "$src/db" ]; then
    say "no demo/db data yet: the database files are not made"
  else
    if [ ! -f "$out/Description" ] || [ ! -f "$out/vector" ]; then
      say "creating the database files"
    else
      say "adding the new rows of the data and the scripts to Description"
    fi
    scripts="$src/scripts"
    [ -d "$scripts" ] || { scripts="$work/no-scripts"; mkdir -p "$scripts"; }
    if ! "$tool" mkdb --data "$src/db" --out "$out" --scripts "$scripts"; then
      say "mkdb failed"
      exit 1
    fi
    printf '%s' "$script_names" >"$scripts_record"
    touch "$data_merged"
  fi
fi

# Pristine database files, as shipped, kept in the work folder: the tests start every game from
# these, never from a game folder someone has played. Remade when the data or the scripts change.
pristine="$work/pristine"
if tool_has mkdb && [ -d "$src/db" ]; then
  stale=""
  [ -f "$pristine/Description" ] && [ -f "$pristine/vector" ] || stale=1
  [ "$script_names" = "$(cat "$pristine/scripts.known" 2>/dev/null)" ] || stale=1
  [ -z "$stale" ] && [ -n "$(find "$src/db" -newer "$pristine/Description" -print -quit)" ] && stale=1
  if [ -n "$stale" ]; then
    mkdir -p "$pristine"
    scripts="$src/scripts"
    [ -d "$scripts" ] || { scripts="$work/no-scripts"; mkdir -p "$scripts"; }
    "$tool" mkdb --force --data "$src/db" --out "$pristine" --scripts "$scripts" >/dev/null ||
      { say "mkdb failed for the pristine database files"; exit 1; }
    printf '%s' "$script_names" >"$pristine/scripts.known"
  fi
fi

# ---------------------------------------------------------------------------------------------
# Scripts: demo/scripts/NAME.txt (UTF-8) -> script/NAME.rvk5, converted and scrambled by the tool.
# ---------------------------------------------------------------------------------------------
if [ ${#sources[@]} -eq 0 ]; then
  say "no scripts in demo/scripts yet"
elif ! tool_has scramble; then
  say "lanternfall-tool has no 'scramble' yet: the scripts are not built"
elif [ ! -f "$out/vector" ]; then
  say "no vector file: the scripts are not built"
else
  stale=()
  for txt in "${sources[@]}"; do
    base=${txt##*/}
    dest="$out/script/${base%.txt}.rvk5"
    if [ ! -f "$dest" ] || [ "$txt" -nt "$dest" ] || [ "$out/vector" -nt "$dest" ]; then stale+=("$txt"); fi
  done
  if [ ${#stale[@]} -gt 0 ]; then
    say "scrambling ${#stale[@]} of ${#sources[@]} scripts"
    for txt in "${stale[@]}"; do
      base=${txt##*/}
      dest="$out/script/${base%.txt}.rvk5"
      if ! "$tool" scramble --vector "$out/vector" "$txt" "$dest.part"; then
        rm -f "$dest.part"
        say "could not scramble $base"
        exit 1
      fi
      mv -f "$dest.part" "$dest"
    done
  fi
fi

# The sources map beside the game folder (GAME_DIR.sources): each stored script, the source file
# it comes from as lint names it and that file's full path, so that the game's warnings name the
# file a writer edits and the developer build can open it in the writer's editor.
sources_map="$out.sources"
{
  for txt in "${sources[@]}"; do
    base=${txt##*/}
    printf './script/%s.rvk5\t%s/scripts/%s\t%s\n' "${base%.txt}" "${src##*/}" "$base" "$txt"
  done
} >"$sources_map.part"
if cmp -s "$sources_map.part" "$sources_map"; then rm -f "$sources_map.part"; else mv -f "$sources_map.part" "$sources_map"; fi

# ---------------------------------------------------------------------------------------------
# Assets: every row of assets.tsv whose file is missing or whose row (or generator) changed since
# it was made is made again, in parallel. Files of ./06 are made in the staging folder.
# ---------------------------------------------------------------------------------------------
list="$src/assets.tsv"
record="$work/assets.made"
# Files an interrupted build left half made.
find "$out" "$work" -maxdepth 2 -type f -name '*.part' -delete
# The record holds, per made file, the version of its generator (the files it reads) and its row;
# a picture's version also says whether the label step ran, so switching --labels remakes them.
# A generator folder may hold only some of the files (a writer's own demo): those there count.
version() {
  (cd "$src/gen" && for f in common.sh asset.sh "$@"; do if [ -f "$f" ]; then cat "$f"; fi; done) |
    md5sum | cut -c1-12
}
picture_files=(picture.sh ui.sh scene.sh hud.sh label.sh shapes.awk figure.awk)
picture_version=$(version "${picture_files[@]}")
[ "$labels" = 1 ] && picture_version+=" labels"
sound_version=$(version sound.sh)
movie_version=$(version movie.sh sound.sh "${picture_files[@]}")
export DEMO_LABELS=$labels
declare -A made=()
if [ -f "$record" ]; then
  while IFS= read -r line; do
    rest=${line#*$'\t'}
    made[${rest%%$'\t'*}]=$line
  done <"$record"
fi

declare -A expected_staged=() key_of=() dest_of=()
rows=() dests=() todo_slow=() todo=() todo_copy=()
pictures=0 sounds=0 movies=0
lines=()
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in "#"* | "") continue ;; esac
  lines+=("$line")
done <"$list"

# consider LINE: queues the asset of LINE when it is to be made. Copies (a picture converted
# from another row's file) are considered after every other row, so that the key of their source
# is known: a copy is made again whenever its source is.
consider() {
  local line=$1 path kind w h param label rel dest key
  IFS=$'\t' read -r path kind w h param label <<<"$line"
  rel=${path#./}
  case "$rel" in
    06/*) dest="$work/$rel"; expected_staged[$dest]=1 ;;
    *) dest="$out/$rel" ;;
  esac
  [ "$param" = - ] && param=""
  [ "$label" = - ] && label=""
  case "$kind" in
    movie) key="$movie_version"$'\t'"$line" ;;
    music | se) key="$sound_version"$'\t'"$line" ;;
    copy)
      local from=${param#from=}
      key="$picture_version"$'\t'"$line"$'\t'"${key_of[$from]-}"
      param=${dest_of[$from]-}
      ;;
    *) key="$picture_version"$'\t'"$line" ;;
  esac
  key_of[$path]=$key
  dest_of[$path]=$dest
  rows+=("$key")
  dests+=("$dest")
  if [ -f "$dest" ] && [ "${made[$path]-}" = "$key" ]; then return 0; fi
  rm -f "$dest"
  case "$kind" in
    movie) movies=$((movies + 1)); todo_slow+=("$dest" "$kind" "$w" "$h" "$param" "$label") ;;
    music) sounds=$((sounds + 1)); todo_slow+=("$dest" "$kind" "$w" "$h" "$param" "$label") ;;
    se) sounds=$((sounds + 1)); todo+=("$dest" "$kind" "$w" "$h" "$param" "$label") ;;
    copy) pictures=$((pictures + 1)); todo_copy+=("$dest" "$kind" "$w" "$h" "$param" "$label") ;;
    *) pictures=$((pictures + 1)); todo+=("$dest" "$kind" "$w" "$h" "$param" "$label") ;;
  esac
}
for line in "${lines[@]}"; do
  case "$line" in *$'\t'copy$'\t'*) ;; *) consider "$line" ;; esac
done
for line in "${lines[@]}"; do
  case "$line" in *$'\t'copy$'\t'*) consider "$line" ;; esac
done

failed=0
count=$((pictures + sounds + movies))
if [ "$count" -gt 0 ]; then
  say "generating $pictures pictures, $sounds sounds and $movies movies ($count of ${#rows[@]} assets, $jobs jobs)…"
  t=$(now)
  if [ ${#todo_slow[@]} -gt 0 ] || [ ${#todo[@]} -gt 0 ]; then
    printf '%s\0' "${todo_slow[@]}" "${todo[@]}" | xargs -0 -n 6 -P "$jobs" bash "$src/gen/asset.sh" || failed=1
  fi
  if [ ${#todo_copy[@]} -gt 0 ]; then
    printf '%s\0' "${todo_copy[@]}" | xargs -0 -n 6 -P "$jobs" bash "$src/gen/asset.sh" || failed=1
  fi
  say "generated in $(since "$t") s"
fi
{
  for i in "${!rows[@]}"; do
    if [ -f "${dests[$i]}" ]; then printf '%s\n' "${rows[$i]}"; fi
  done
} >"$record.part"
mv -f "$record.part" "$record"
if [ "$failed" -ne 0 ]; then
  say "some assets could not be made (see the lines above)"
  exit 1
fi

# ---------------------------------------------------------------------------------------------
# Overlay pictures: ./06 ships only as the archive ./06.rvk5, keyed with the key of Description.
# ---------------------------------------------------------------------------------------------
staged="$work/06"
mkdir -p "$staged"
while IFS= read -r -d '' f; do
  [ -n "${expected_staged[$f]-}" ] || rm -f "$f"
done < <(find "$staged" -type f -print0)
archive="$out/06.rvk5"
if tool_has pack && [ -f "$out/Description" ]; then
  if [ ! -f "$archive" ] || [ -n "$(find "$staged" "$src/gen" "$list" -newer "$archive" -print -quit)" ] ||
    { [ -d "$src/db" ] && [ -n "$(find "$src/db" -newer "$archive" -print -quit)" ]; }; then
    say "packing ./06 into 06.rvk5"
    if ! "$tool" pack "$staged" "$archive.part" --description "$out/Description"; then
      rm -f "$archive.part"
      say "could not pack ./06"
      exit 1
    fi
    mv -f "$archive.part" "$archive"
  fi
  rm -rf "${out:?}/06"
else
  say "lanternfall-tool cannot pack ./06 yet (or there is no Description): ./06 ships loose"
  mkdir -p "$out/06"
  cp -pur "$staged"/. "$out/06/"
fi

# ---------------------------------------------------------------------------------------------
# Lint (--lint): the scripts changed since their last clean lint, and those whose last lint found
# an error, checked against the finished folder. The record holds each clean script's digest.
# ---------------------------------------------------------------------------------------------
lint_errors=0
lint_failed=()
if [ -n "$lint" ] && tool_has lint && [ ${#sources[@]} -gt 0 ]; then
  lint_record="$work/lint.clean"
  declare -A clean=()
  if [ -f "$lint_record" ]; then
    while IFS=$'\t' read -r sum base; do clean[$base]=$sum; done <"$lint_record"
  fi
  linted=0 warnings=0 record=()
  for txt in "${sources[@]}"; do
    base=${txt##*/}
    sum=$(md5sum <"$txt" | cut -c1-32)
    if [ "${clean[$base]-}" = "$sum" ]; then
      record+=("$sum"$'\t'"$base")
      continue
    fi
    linted=$((linted + 1))
    named="$src_named/scripts/$base"
    [ -f "$named" ] || named=$txt
    status=0
    report=$("$tool" lint "$named" --game "$out" 2>&1) || status=$?
    # The findings without the totals line.
    printf '%s\n' "$report" | grep -Ev ': [0-9]+ errors?, [0-9]+ warnings?$' | grep -v '^$' >&2 || true
    totals=$(printf '%s\n' "$report" | sed -nE 's/.*: ([0-9]+) errors?, ([0-9]+) warnings?$/\1 \2/p' | tail -1)
    errors=${totals%% *}
    [ -n "$totals" ] && warnings=$((warnings + ${totals##* }))
    if [ "$status" -eq 0 ]; then
      record+=("$sum"$'\t'"$base")
    else
      lint_errors=$((lint_errors + ${errors:-1}))
      lint_failed+=("$named")
    fi
  done
  printf '%s\n' ${record[@]+"${record[@]}"} >"$lint_record.part"
  mv -f "$lint_record.part" "$lint_record"
  [ "$linted" -gt 0 ] && say "linted $linted of ${#sources[@]} scripts: $lint_errors errors, $warnings warnings"
fi

say "game folder $out ready ($(since "$started") s)"
if [ "$lint_errors" -gt 0 ]; then
  echo "build-game: lint found $lint_errors errors in ${lint_failed[*]}; the game folder is written and runs the scripts as they are" >&2
  exit 1
fi
