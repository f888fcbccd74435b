#!/usr/bin/env bash
# Makes one generated sound of the demo with ffmpeg.
#   sound.sh OUT FORMAT KIND SECONDS PARAM
# FORMAT is mp3 or ogg. KIND music: a looping tune (params base= Hz, tempo= notes a second,
# scale= eight semitone steps separated by ":"); KIND se: a short effect (param preset= with its
# own values, see below).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

out=$1 format=$2 kind=$3 seconds=$4 PARAM=$5

# A tune: an eight-note phrase over a bass that walks four roots, one root a phrase, swelling in
# and out with each phrase. The length is the whole number of four-phrase rounds nearest to
# SECONDS, so the loop joins where the bass is silent and the last note has died away.
music() {
  local base tempo scale i s note="" bass
  base=$(param base 220)
  tempo=$(param tempo 4)
  scale=$(param scale '0:2:4:7:9:7:4:2')
  seconds=$(awk -v s="$seconds" -v t="$tempo" 'BEGIN { r = 32 / t; n = int(s / r + 0.5);
    if (n < 1) n = 1; printf "%.4f", n * r }')
  IFS=: read -r -a steps <<<"$scale"
  note=${steps[7]}
  for ((i = 6; i >= 0; i--)); do
    s=${steps[$i]}
    note="if(eq(mod(floor(t*$tempo)\,8)\,$i)\,$s\,$note)"
  done
  bass="if(eq(mod(floor(t*$tempo/8)\,4)\,0)\,0\,if(eq(mod(floor(t*$tempo/8)\,4)\,1)\,5\,if(eq(mod(floor(t*$tempo/8)\,4)\,2)\,7\,-3)))"
  local expr="0.28*exp(-4*mod(t*$tempo\,1))*sin(2*PI*$base*pow(2\,($note)/12)*t)"
  local swell="(0.5-0.5*cos(2*PI*mod(t*$tempo/8\,1)))"
  expr+="+$swell*(0.16*sin(2*PI*$base/2*pow(2\,($bass)/12)*t)"
  expr+="+0.06*sin(2*PI*$base*1.5*pow(2\,($bass)/12)*t))"
  source="aevalsrc=exprs=$expr:s=44100:d=$seconds"
}

# Effects. preset=tone,freq=F | chime,freq=F,freq2=G | noise,cut=Hz | sweep,from=F,to=G |
# thud | alarm,freq=F | shot
effect() {
  local preset d=$seconds f g
  preset=$(param preset tone)
  case "$preset" in
    tone) f=$(param freq 660)
      source="aevalsrc=exprs=0.5*exp(-3*t)*sin(2*PI*$f*t):s=44100:d=$d" ;;
    chime) f=$(param freq 880); g=$(param freq2 1320)
      source="aevalsrc=exprs=0.4*exp(-4*t)*sin(2*PI*$f*t)+0.4*gte(t\,0.35)*exp(-4*(t-0.35))*sin(2*PI*$g*t):s=44100:d=$d" ;;
    noise) f=$(param cut 2000)
      source="aevalsrc=exprs=0.7*(1-t/$d)*(2*random(0)-1):s=44100:d=$d,lowpass=f=$f" ;;
    sweep) f=$(param from 200); g=$(param to 1200)
      source="aevalsrc=exprs=0.45*(1-t/$d)*sin(2*PI*($f*t+($g-$f)*t*t/(2*$d))):s=44100:d=$d" ;;
    thud)
      source="aevalsrc=exprs=0.7*exp(-7*t)*sin(2*PI*(55+90*exp(-18*t))*t)+0.3*exp(-25*t)*(2*random(0)-1):s=44100:d=$d" ;;
    alarm) f=$(param freq 980)
      source="aevalsrc=exprs=0.35*sin(2*PI*$f*t)*gt(sin(2*PI*4*t)\,0):s=44100:d=$d" ;;
    shot)
      source="aevalsrc=exprs=0.7*exp(-14*t)*(2*random(0)-1)+0.5*exp(-9*t)*sin(2*PI*90*t):s=44100:d=$d,lowpass=f=3500" ;;
    *) echo "sound.sh: unknown preset '$preset'" >&2; exit 1 ;;
  esac
}

case "$kind" in
  music) music ;;
  se) effect ;;
  *) echo "sound.sh: unknown sound kind '$kind'" >&2; exit 1 ;;
esac

case "$format" in
  mp3) codec=(-c:a libmp3lame -b:a 64k -f mp3) ;;
  ogg) codec=(-c:a libvorbis -q:a 2 -f ogg) ;;
  *) echo "sound.sh: unknown format '$format'" >&2; exit 1 ;;
esac
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$source" -ac 1 -ar 44100 "${codec[@]}" "$out"
