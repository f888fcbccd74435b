#!/usr/bin/env bash
# Packages a game for players: a Debian package (deb) or a portable archive (dist), both made from
# what `cmake --install` puts in place (cmake/ship.cmake), built in a folder of their own.
#   ship.sh deb|dist --game DIR --name NAME [--program P] [--version V] [--title T]
#           [--summary S] [--description D] [--icon PNG] [--db DIR] [--license SPDX]
#           [--maintainer "NAME <MAIL>"] [--tool TOOL] [--build DIR] [--out DIR] [--jobs N]
# --db is the folder of the game's Description and vector as shipped (default: the pristine
# files the game folder's build keeps, DIR/../demo-work/pristine); a played game folder's own
# files hold its saves and settings and are never shipped.
set -eu

what=${1:-}
shift || true
case "$what" in deb | dist) ;; *)
  echo "usage: ship.sh deb|dist --game DIR --name NAME [options] (see the head of the script)" >&2
  exit 2
  ;;
esac

src=$(cd "$(dirname "$0")/.." && pwd)
game="" name="" program="" version="0.1.0" title="" summary="" description="" icon="" db=""
license="LicenseRef-proprietary" maintainer="" tool="" build="" out="" jobs=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2 ;;
    --name) name=$2 ;;
    --program) program=$2 ;;
    --version) version=$2 ;;
    --title) title=$2 ;;
    --summary) summary=$2 ;;
    --description) description=$2 ;;
    --icon) icon=$2 ;;
    --db) db=$2 ;;
    --license) license=$2 ;;
    --maintainer) maintainer=$2 ;;
    --tool) tool=$2 ;;
    --build) build=$2 ;;
    --out) out=$2 ;;
    --jobs) jobs=$2 ;;
    *) echo "ship.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done

say() { echo "ship: $*"; }
fail() { echo "ship: $*" >&2; exit 1; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
started=$(now)

[ -n "$game" ] && [ -n "$name" ] || fail "--game and --name are needed"
[ -d "$game" ] || fail "no game folder $game"
game=$(cd "$game" && pwd)
[ -n "$program" ] || program=$([ "$name" = demo ] && echo lanternfall || echo "$name")
[ -n "$db" ] || db=$(dirname "$game")/demo-work/pristine
[ -f "$db/Description" ] && [ -f "$db/vector" ] || fail "no $db/Description and vector: the game's
database files as shipped are needed (make game builds them beside the game folder; for a game
folder made otherwise, build fresh ones with lanternfall-tool mkdb --force --data DATA --out DIR
and pass DB=DIR). The game folder's own files hold a played game's saves and settings."
db=$(cd "$db" && pwd)
if [ -n "$icon" ]; then
  [ -f "$icon" ] || fail "no icon picture $icon"
  icon=$(cd "$(dirname "$icon")" && pwd)/$(basename "$icon")
fi
[ -n "$title" ] || title=$([ "$name" = demo ] && echo Lanternfall || echo "$name")
[ -n "$summary" ] || summary=$([ "$name" = demo ] && echo "Visual novel with its demo game" ||
  echo "Visual novel")
# The demo's description is the install rules' own (cmake/ship.cmake).
describe=(-ULANTERNFALL_SHIP_DESCRIPTION)
[ -z "$description" ] && [ "$name" != demo ] &&
  description="$title, a visual novel made with the lanternfall engine."
[ -n "$description" ] && describe=("-DLANTERNFALL_SHIP_DESCRIPTION=$description")
[ -n "$build" ] || build="$src/build-ship"
[ -n "$out" ] || out="$src/build-ship"
[ -n "$jobs" ] || jobs=$(nproc 2>/dev/null || echo 2)
if [ -z "$maintainer" ]; then
  user=$(git -C "$src" config user.name 2>/dev/null || true)
  mail=$(git -C "$src" config user.email 2>/dev/null || true)
  if [ -n "$user" ] && [ -n "$mail" ]; then
    maintainer="$user <$mail>"
  else
    maintainer=$(git -C "$src" log -1 --format='%an <%ae>' 2>/dev/null || echo "lanternfall <lanternfall@example.org>")
  fi
fi
mkdir -p "$build" "$out"
build=$(cd "$build" && pwd)
out=$(cd "$out" && pwd)

# The shipped key files must open the game folder's archives and scripts as the build made them.
if [ -n "$tool" ] && [ -x "$tool" ]; then
  for archive in "$game"/*.rvk5; do
    [ -f "$archive" ] || continue
    "$tool" list "$archive" --description "$db/Description" >/dev/null ||
      fail "$archive does not open with the archive key of $db/Description"
  done
  if [ -f "$game/vector" ]; then
    for script in "$game"/script/*.rvk5; do
      [ -f "$script" ] || continue
      check=$(mktemp -d)
      "$tool" unscramble --vector "$db/vector" --sjis "$script" "$check/shipped" &&
        "$tool" unscramble --vector "$game/vector" --sjis "$script" "$check/game" &&
        cmp -s "$check/shipped" "$check/game" ||
        { rm -rf "$check"; fail "$db/vector does not read $script as $game/vector does"; }
      rm -rf "$check"
      break
    done
  fi
fi

# The program, built for shipping in a folder of its own: the build's own options with every
# hardening of Debian's packages, the game's name and files in the install rules. The Debian
# package puts the program where Debian puts games, /usr/games; the archive in bin/.
flags_cxx="" flags_ld=""
if command -v dpkg-buildflags >/dev/null 2>&1; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  flags_cxx="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
  flags_ld=$(dpkg-buildflags --get LDFLAGS)
fi
bindir=bin
[ "$what" = deb ] && bindir=games
build="$build/$what"
t=$(now)
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  "-DCMAKE_INSTALL_BINDIR=$bindir" \
  -DLANTERNFALL_TESTS=OFF -DLANTERNFALL_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$flags_cxx" "-DCMAKE_EXE_LINKER_FLAGS=$flags_ld" \
  "-DLANTERNFALL_GAME_NAME=$name" "-DLANTERNFALL_PROGRAM_NAME=$program" \
  "-DLANTERNFALL_VERSION=$version" "-DLANTERNFALL_SHIP_GAME=$game" "-DLANTERNFALL_SHIP_DB=$db" \
  "-DLANTERNFALL_SHIP_TITLE=$title" "-DLANTERNFALL_SHIP_SUMMARY=$summary" \
  "${describe[@]}" \
  "-DLANTERNFALL_SHIP_LICENSE=$license" "-DLANTERNFALL_SHIP_ICON=$icon" \
  "-DLANTERNFALL_APP_ID=org.lanternfall.$program" >/dev/null
cmake --build "$build" --target lanternfall ship_icon -j "$jobs" >/dev/null
description=$(sed -n 's/^LANTERNFALL_SHIP_DESCRIPTION:STRING=//p' "$build/CMakeCache.txt")
say "program built in $(since "$t") s"

stage="$build/stage"
rm -rf "$stage"
mkdir -p "$stage"
strip_program() {
  strip --remove-section=.comment --remove-section=.note "$1"
}

# The libraries the program opens itself (platform/ffmpeg_loader.cpp, platform/speech.cpp),
# which no linker records: "soname|what the game lacks without them|the package field".
opened_libraries() {
  local lib
  for lib in avutil swresample swscale avcodec avformat; do
    echo "lib$lib.so.$(pkg-config --modversion "lib$lib" | cut -d. -f1)|sound, music and movies|Depends"
  done
  echo "libespeak-ng.so.1|the voice|Recommends"
  echo "libmecab.so.2|the voice's readings of kanji|Recommends"
}
# Fails when the program names a library that it neither links nor is listed above.
check_opened_libraries() {
  local engine=$1 soname
  local linked listed
  linked=$(objdump -p "$engine" | awk '$1 == "NEEDED" { print $2 }')
  listed=$(opened_libraries | cut -d'|' -f1)
  for soname in $(strings "$engine" | grep -E '^lib[A-Za-z0-9_+.-]*\.so\.[0-9]+$' | sort -u); do
    printf '%s\n%s\n' "$linked" "$listed" | grep -qxF "$soname" ||
      fail "the program opens $soname itself: name it in opened_libraries (scripts/ship.sh)"
  done
}
# The package that holds a soname here ("" when none does).
package_of() {
  local path package
  path=$(/sbin/ldconfig -p | awk -v s="$1" '$1 == s { print $NF; exit }')
  [ -n "$path" ] || return 0
  package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$package" ] || package=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
  echo "$package"
}
# The dependency on the package of a soname as its shlibs file words it ("libavutil57 (>= 7:5.1)").
dependency_of() {
  local package rule
  package=$(package_of "$1")
  [ -n "$package" ] || fail "no package holds $1 here"
  rule=$(dpkg-query --control-show "$package:$(dpkg --print-architecture)" shlibs 2>/dev/null |
    awk -v l="${1%.so.*}" -v m="${1##*.so.}" '$1 == l && $2 == m { $1 = ""; $2 = ""; sub(/^ +/, ""); print; exit }')
  echo "${rule:-$package}"
}

# "soname|package|library|what the game lacks without it" for every library the program loads
# here, directly or through another (the last field empty), and those it opens itself.
library_table() {
  local engine=$1 soname path package lib lost
  {
    ldd "$engine" | awk '$2 == "=>" && $3 ~ /^\// { print $1 "|" }'
    opened_libraries | cut -d'|' -f1,2
  } | while IFS='|' read -r soname lost; do
    package=$(package_of "$soname")
    case "$soname" in
      libSDL2-2.0.*) lib=SDL2 ;;
      libSDL2_image*) lib=SDL2_image ;;
      libSDL2_ttf*) lib=SDL2_ttf ;;
      libsqlite3*) lib=SQLite ;;
      libfontconfig*) lib=fontconfig ;;
      libpixman*) lib=pixman ;;
      libz.*) lib=zlib ;;
      libstdc++*) lib="GNU C++ library" ;;
      libgcc_s*) lib="GCC runtime" ;;
      libc.* | libm.* | libpthread*) lib="GNU C library" ;;
      libav* | libsw*) lib="FFmpeg (${soname%%.so*})" ;;
      libespeak-ng*) lib=eSpeak-NG ;;
      libmecab*) lib=MeCab ;;
      libfreetype*) lib=FreeType ;;
      libharfbuzz*) lib=HarfBuzz ;;
      libpng*) lib=libpng ;;
      libjpeg*) lib=libjpeg ;;
      libX11.* | libXext* | libXcursor* | libXi.* | libXfixes* | libXrandr* | libXss*) lib=X11 ;;
      libwayland*) lib=Wayland ;;
      libasound*) lib=ALSA ;;
      libpulse*) lib=PulseAudio ;;
      *) lib=${soname%%.so*} ;;
    esac
    echo "$soname|${package:-unknown}|$lib|$lost"
  done
}

if [ "$what" = deb ]; then
  t=$(now)
  DESTDIR="$stage" cmake --install "$build" >/dev/null
  strip_program "$stage/usr/games/$program"
  gzip -9n "$stage/usr/share/man/man6/$program.6"
  doc="$stage/usr/share/doc/$program"
  mkdir -p "$doc"
  date_r=$(date -R -u ${SOURCE_DATE_EPOCH:+-d @$SOURCE_DATE_EPOCH})
  # A value for the right side of sed's s|||: its |, & and \ taken literally.
  lit() { printf '%s' "$1" | sed 's/[|&\\]/\\&/g'; }
  fill() {
    sed -e "s|@PACKAGE@|$(lit "$program")|g" -e "s|@VERSION@|$(lit "$version")|g" \
      -e "s|@TITLE@|$(lit "$title")|g" -e "s|@MAINTAINER@|$(lit "$maintainer")|g" \
      -e "s|@DATE@|$date_r|g" -e "s|@LICENSE@|$(lit "$license")|g" \
      -e "s|@COPYRIGHT@|$(date -u +%Y) $(lit "$maintainer")|g" \
      -e "s|@LICENSE_TEXT@|The game's licence, $(lit "$license"), is set by its makers (make deb LICENSE=...).|g" \
      "$1"
  }
  fill "$src/cmake/ship/copyright.in" >"$doc/copyright"
  fill "$src/cmake/ship/changelog.in" | gzip -9n >"$doc/changelog.gz"
  chmod 0644 "$doc/copyright" "$doc/changelog.gz"
  # What lintian reports that is meant so.
  overrides="$stage/usr/share/lintian/overrides"
  mkdir -p "$overrides"
  {
    echo "# The game's own words: the script command word \"supression\" of @@usaMode and a"
    echo "# diagnostic line of the configuration screen, kept as the game's scripts and lines have them."
    echo "$program: spelling-error-in-binary supression suppression [usr/games/$program]"
    echo "$program: spelling-error-in-binary widht width [usr/games/$program]"
    echo "# One package holds the program and its game: the game's files serve this program alone."
    echo "$program: arch-dep-package-has-big-usr-share *"
  } >"$overrides/$program"
  chmod 0644 "$overrides/$program"

  # Depends: the shared libraries the program links (dpkg-shlibdeps), the FFmpeg libraries it
  # opens itself, a Japanese font. Recommends: what the voice opens, an X core font for the
  # system's question box (without one the platform asks in a window of its own).
  arch=$(dpkg --print-architecture)
  check_opened_libraries "$stage/usr/games/$program"
  shlibs="$build/shlibdeps"
  rm -rf "$shlibs"
  mkdir -p "$shlibs/debian"
  printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$program" "$program" >"$shlibs/debian/control"
  depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$stage/usr/games/$program" 2>"$shlibs/log" |
    sed -n 's/^shlibs:Depends=//p')
  [ -n "$depends" ] || fail "dpkg-shlibdeps found no libraries for $program: $(cat "$shlibs/log")"
  recommends=""
  while IFS='|' read -r soname lost field; do
    if [ "$field" = Depends ]; then
      depends="$depends, $(dependency_of "$soname")"
    else
      recommends="$recommends, $(dependency_of "$soname")"
    fi
  done < <(opened_libraries)
  depends="$depends, fonts-noto-cjk"
  recommends="${recommends#, }, mecab-ipadic-utf8, xfonts-base"
  size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
  mkdir -p "$stage/DEBIAN"
  {
    echo "Package: $program"
    echo "Version: $version"
    echo "Architecture: $arch"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $size"
    echo "Depends: $depends"
    echo "Recommends: $recommends"
    echo "Section: games"
    echo "Priority: optional"
    echo "Description: $summary"
    # The long description, folded, a space before every line ("." for an empty one).
    {
      printf '%s\n\n' "$description"
      printf '%s\n' "Installed, each player's saves and settings are kept in their own folder, \
\$XDG_DATA_HOME/lanternfall/$name (by default ~/.local/share/lanternfall/$name)."
    } | fold -s -w 78 | sed 's/ *$//; s/^$/./; s/^/ /'
  } >"$stage/DEBIAN/control"
  (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
  deb="$out/${program}_${version}_${arch}.deb"
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
  say "wrote $deb ($(du -h "$deb" | cut -f1), packed in $(since "$t") s)"
  if command -v lintian >/dev/null 2>&1; then
    t=$(now)
    say "lintian:"
    clean=1
    lintian --info --display-level '>=pedantic' "$deb" || clean=0
    say "lintian took $(since "$t") s"
    [ "$clean" = 1 ] || fail "lintian finds errors in $deb (above)"
  fi
else
  t=$(now)
  machine=$(uname -m)
  top="lanternfall-$name"
  cmake --install "$build" --prefix "$stage/$top" >/dev/null
  rm -rf "$stage/$top/share/man"
  strip_program "$stage/$top/bin/$program"
  check_opened_libraries "$stage/$top/bin/$program"
  table=$(library_table "$stage/$top/bin/$program")
  built_on=$(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME" || echo "the build machine")
  # The launcher from its template, every value put in as it is.
  shopt -u patsub_replacement 2>/dev/null || true
  launcher=$(<"$src/cmake/ship/launcher.sh.in")
  launcher=${launcher//@TITLE@/$title}
  launcher=${launcher//@GAME@/$name}
  launcher=${launcher//@PROGRAM@/$program}
  launcher=${launcher//@BUILT_ON@/$built_on}
  launcher=${launcher//@LIBRARIES@/$table}
  printf '%s\n' "$launcher" >"$stage/$top/$program"
  chmod 0755 "$stage/$top/$program"
  archive="$out/lanternfall-$name-linux-$machine.tar.gz"
  tar --owner=0 --group=0 --numeric-owner --sort=name -C "$stage" -czf "$archive.part" "$top"
  mv -f "$archive.part" "$archive"
  say "wrote $archive ($(du -h "$archive" | cut -f1), packed in $(since "$t") s)"
fi
say "done in $(since "$started") s"
