#!/usr/bin/env bash
# Makes one generated sound of the demo with ffmpeg.
#   sound.sh OUT FORMAT KIND SECONDS PARAM
# FORMAT is mp3, ogg or wav. KIND music: a looping tune= (the tunes below: chords, a bass, a
# melody and, for the fast ones, drums); KIND se: an effect preset= (below).
# Levels: music peaks near -3 dBFS with its loudness near -16 LUFS, effects peak near -2 dBFS;
# the game's mixer scales them by the volume settings ((level / 255)^2) and clips their sum.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

out=$1 format=$2 kind=$3 seconds=$4 PARAM=$5
rate=44100

# note_expr STEP_SECONDS NOTES: an expression of t giving the semitone of the step at t, NOTES a
# list of semitones separated by ":" (the list repeats).
note_expr() {
  local step=$1 i e n
  IFS=: read -r -a n <<<"$2"
  e=${n[${#n[@]} - 1]}
  for ((i = ${#n[@]} - 2; i >= 0; i--)); do
    e="if(eq(mod(floor(t/$step)\,${#n[@]})\,$i)\,${n[$i]}\,$e)"
  done
  printf '%s' "$e"
}

# The tunes: a root (Hz), a tempo (beats a minute), four chords of four beats (semitones of three
# notes each, ":" between chords, "." between notes), a melody of eighth notes over the four bars
# (semitones above the root, "r" a rest) and drums (0 none, 1 soft, 2 driving).
tune() {
  case "$1" in
    menu) ROOT=220; BPM=76; CHORDS="0.4.7:-3.0.4:5.9.12:7.11.14"; MEL="12:11:7:4:7:r:9:r:9:7:4:0:4:r:5:7:12:r:14:12:9:7:5:4:14:12:11:7:11:r:7:r"; DRUMS=0 ;;
    prologue) ROOT=196; BPM=66; CHORDS="0.3.7:-4.0.3:-2.2.5:-5.-1.2"; MEL="7:r:10:8:7:r:3:r:8:7:3:r:0:r:3:r:5:r:7:5:2:r:-2:r:2:r:-1:r:2:3:2:r"; DRUMS=0 ;;
    daily) ROOT=262; BPM=104; CHORDS="0.4.7:5.9.12:-3.0.4:7.11.14"; MEL="4:5:7:r:7:9:7:5:9:r:12:r:9:7:5:r:4:r:0:2:4:r:7:r:11:r:14:12:11:r:7:r"; DRUMS=1 ;;
    tension) ROOT=147; BPM=92; CHORDS="0.3.6:1.4.8:0.3.6:-1.3.6"; MEL="0:r:3:r:6:r:3:1:0:r:r:r:1:r:4:r:8:r:4:r:1:r:0:r:6:r:3:r:-1:r:r:r"; DRUMS=1 ;;
    battle) ROOT=165; BPM=148; CHORDS="0.3.7:-4.0.3:-2.2.5:-5.-1.2"; MEL="12:12:10:12:15:r:12:10:8:8:7:8:12:r:8:7:10:10:8:10:14:r:10:8:7:7:5:7:11:r:14:r"; DRUMS=2 ;;
    sorrow) ROOT=220; BPM=58; CHORDS="0.3.7:-4.0.3:-7.-3.0:-5.-1.2"; MEL="7:r:8:7:3:r:r:r:3:r:5:3:0:r:r:r:0:r:3:5:7:r:r:r:2:r:3:2:-1:r:r:r"; DRUMS=0 ;;
    night) ROOT=247; BPM=70; CHORDS="0.4.11:-3.0.7:5.9.16:7.11.14"; MEL="11:r:7:r:4:r:7:9:12:r:r:r:9:r:7:r:9:r:12:r:16:r:14:12:11:r:7:r:2:r:r:r"; DRUMS=0 ;;
    hope) ROOT=294; BPM=96; CHORDS="0.4.7:7.11.14:-3.0.4:5.9.12"; MEL="0:4:7:12:11:r:7:r:7:11:14:r:12:r:11:r:9:r:12:r:16:r:12:r:9:12:14:r:17:r:16:r"; DRUMS=1 ;;
    armor) ROOT=110; BPM=132; CHORDS="0.7.12:0.7.12:-2.5.10:-4.3.8"; MEL="12:r:12:10:12:r:15:r:12:r:10:r:7:r:10:r:10:r:10:8:10:r:14:r:8:r:7:r:8:r:7:r"; DRUMS=2 ;;
    ending) ROOT=262; BPM=72; CHORDS="0.4.7:-3.0.4:5.9.12:7.11.14"; MEL="7:r:9:r:12:r:11:9:7:r:4:r:r:r:r:r:9:r:12:r:16:r:14:12:14:r:r:r:11:r:r:r"; DRUMS=0 ;;
    *) echo "sound.sh: unknown tune '$1'" >&2; exit 1 ;;
  esac
}

music() {
  tune "$(param tune menu)"
  local beat bar round rounds chord1 chord2 chord3 bass mel c n
  beat=$(awk -v b="$BPM" 'BEGIN { printf "%.6f", 60 / b }')
  bar=$(awk -v b="$beat" 'BEGIN { printf "%.6f", b * 4 }')
  round=$(awk -v b="$bar" 'BEGIN { printf "%.6f", b * 4 }')
  # Whole rounds of the four bars, as near to SECONDS as they come, so that the loop joins.
  rounds=$(awk -v s="$seconds" -v r="$round" 'BEGIN { n = int(s / r + 0.5); if (n < 1) n = 1; print n }')
  seconds=$(awk -v n="$rounds" -v r="$round" 'BEGIN { printf "%.4f", n * r }')
  IFS=: read -r -a chords <<<"$CHORDS"
  local n1=() n2=() n3=()
  for c in "${chords[@]}"; do
    IFS=. read -r -a n <<<"$c"
    n1+=("${n[0]}"); n2+=("${n[1]}"); n3+=("${n[2]}")
  done
  chord1=$(note_expr "$bar" "$(IFS=:; echo "${n1[*]}")")
  chord2=$(note_expr "$bar" "$(IFS=:; echo "${n2[*]}")")
  chord3=$(note_expr "$bar" "$(IFS=:; echo "${n3[*]}")")
  local rootnotes=()
  for c in "${n1[@]}"; do rootnotes+=("$c"); done
  bass=$(note_expr "$bar" "$(IFS=:; echo "${rootnotes[*]}")")
  # Rests are steps whose melody voice is silent.
  local notes=() gates=() m
  IFS=: read -r -a m <<<"$MEL"
  for c in "${m[@]}"; do
    if [ "$c" = r ]; then notes+=(0); gates+=(0); else notes+=("$c"); gates+=(1); fi
  done
  local eighth step_notes step_gates
  eighth=$(awk -v b="$beat" 'BEGIN { printf "%.6f", b / 2 }')
  step_notes=$(note_expr "$eighth" "$(IFS=:; echo "${notes[*]}")")
  step_gates=$(note_expr "$eighth" "$(IFS=:; echo "${gates[*]}")")
  local xb="mod(t\,$bar)" xe="mod(t\,$eighth)" xq="mod(t\,$beat)"
  # The pad: the chord's three notes, slightly detuned pairs, swelling in each bar and fading.
  local env="(1-exp(-5*$xb))*exp(-0.9*$xb)"
  local pad="0.075*$env*(sin(2*PI*$ROOT*pow(2\,($chord1)/12)*t)+sin(2*PI*$ROOT*1.003*pow(2\,($chord2)/12)*t)+sin(2*PI*$ROOT*0.997*pow(2\,($chord3)/12)*t)+0.5*sin(2*PI*$ROOT*2*pow(2\,($chord2)/12)*t))"
  # The bass: the chord's root an octave down, plucked on each beat.
  local bassv="0.22*exp(-3.5*$xq)*(sin(2*PI*$ROOT/2*pow(2\,($bass)/12)*t)+0.3*sin(2*PI*$ROOT*pow(2\,($bass)/12)*t))"
  # The melody: a plucked voice with its octave, on the eighth notes.
  local f="$ROOT*2*pow(2\,($step_notes)/12)"
  local melv="0.2*($step_gates)*(1-exp(-60*$xe))*exp(-4*$xe)*(sin(2*PI*$f*t)+0.35*sin(4*PI*$f*t)+0.1*sin(6*PI*$f*t))"
  local expr="$pad+$bassv+$melv"
  if [ "$DRUMS" -ge 1 ]; then
    # A kick on each beat, a hat on the off-beats; driving tunes add a snare on two and four.
    expr+="+0.35*exp(-9*$xq)*sin(2*PI*(48+90*exp(-35*$xq))*$xq)"
    expr+="+0.05*gte($xe\,0)*eq(mod(floor(t/$eighth)\,2)\,1)*exp(-45*$xe)*(2*random(0)-1)"
    if [ "$DRUMS" -ge 2 ]; then
      expr+="+0.16*eq(mod(floor(t/$beat)\,2)\,1)*exp(-16*$xq)*(2*random(1)-1)"
    fi
  fi
  source="aevalsrc=exprs=$expr:s=$rate:d=$seconds"
  post="aecho=0.8:0.6:$(awk -v b="$beat" 'BEGIN { printf "%d", b * 750 }'):0.22,lowpass=f=7000,alimiter=limit=0.7:level=disabled"
}

# Effects. Each preset is a short expression of t (seconds) with its own filter.
effect() {
  local preset d=$seconds
  preset=$(param preset beep)
  post="alimiter=limit=0.8:level=disabled"
  case "$preset" in
    beep) expr="0.6*(1-exp(-200*t))*exp(-9*t)*(sin(2*PI*1320*t)+0.3*sin(2*PI*2640*t))" ;;
    decide)
      # Two bells a fifth apart, the second a moment later.
      expr="0.5*exp(-6*t)*(sin(2*PI*1046*t)+0.4*sin(2*PI*2093*t)+0.2*sin(2*PI*3140*t))+0.5*gte(t\,0.09)*exp(-6*(t-0.09))*(sin(2*PI*1568*t)+0.4*sin(2*PI*3136*t))" ;;
    chime)
      expr="0.45*exp(-3*t)*(sin(2*PI*1046*t)+0.5*sin(2*PI*2616*t)+0.25*sin(2*PI*4186*t))+0.4*gte(t\,0.3)*exp(-3*(t-0.3))*(sin(2*PI*1318*t)+0.5*sin(2*PI*3295*t))" ;;
    omen)
      # A low chord that swells under a single distant bell.
      expr="(t/$d)*(1-t/$d)*2.2*(0.3*sin(2*PI*110*t)+0.25*sin(2*PI*130.8*t)+0.2*sin(2*PI*164.8*t)+0.1*sin(2*PI*55*t))+0.35*gte(t\,0.5)*exp(-2.5*(t-0.5))*(sin(2*PI*659*t)+0.5*sin(2*PI*1647*t))" ;;
    suppress)
      # A rising drone with a rush of air behind it.
      expr="0.4*(t/$d)*(sin(2*PI*(200*t+500*t*t/$d))+0.4*sin(4*PI*(200*t+500*t*t/$d)))+0.3*sin(PI*t/$d)*(2*random(0)-1)"
      post="highpass=f=120,alimiter=limit=0.8:level=disabled" ;;
    squelch)
      expr="0.7*exp(-6*t)*sin(2*PI*(90+60*sin(2*PI*9*t))*t)+0.4*exp(-10*t)*(2*random(0)-1)"
      post="lowpass=f=900,alimiter=limit=0.8:level=disabled" ;;
    shot)
      expr="0.9*exp(-16*t)*(2*random(0)-1)+0.7*exp(-10*t)*sin(2*PI*(60+120*exp(-30*t))*t)"
      post="lowpass=f=4000,alimiter=limit=0.8:level=disabled" ;;
    slash)
      # Air cut fast: noise through a band that sweeps down.
      expr="1.2*sin(PI*min(t/$d\,1))*exp(-3*t)*(2*random(0)-1)"
      post="highpass=f=1800,bandpass=f=4500:width_type=o:w=2,alimiter=limit=0.8:level=disabled" ;;
    explosion)
      expr="1.2*(1-exp(-80*t))*exp(-2.2*t)*(2*random(0)-1)+0.6*exp(-3*t)*sin(2*PI*(40+30*exp(-8*t))*t)"
      post="lowpass=f=700,lowpass=f=1200,alimiter=limit=0.8:level=disabled" ;;
    hit)
      expr="0.9*exp(-12*t)*sin(2*PI*(70+110*exp(-40*t))*t)+0.4*exp(-40*t)*(2*random(0)-1)"
      post="lowpass=f=2500,alimiter=limit=0.8:level=disabled" ;;
    door)
      # A hinge that creaks, then the door meeting its frame.
      expr="0.25*lt(t\,0.7)*(0.6+0.4*sin(2*PI*23*t))*sin(2*PI*(420+140*sin(2*PI*1.3*t))*t)+0.8*gte(t\,0.72)*exp(-14*(t-0.72))*sin(2*PI*(55+70*exp(-30*(t-0.72)))*t)"
      post="lowpass=f=3000,alimiter=limit=0.8:level=disabled" ;;
    steps)
      # Four steps on stone: short bursts of dark noise with a soft knock.
      local s="mod(t\,0.36)"
      expr="lt(t\,1.44)*(0.9*exp(-30*$s)*(2*random(0)-1)+0.5*exp(-25*$s)*sin(2*PI*110*$s))"
      post="lowpass=f=1100,highpass=f=80,alimiter=limit=0.8:level=disabled" ;;
    alarm) expr="0.45*(sin(2*PI*(gt(mod(t\,0.5)\,0.25)*260+720)*t)+0.3*sin(4*PI*(gt(mod(t\,0.5)\,0.25)*260+720)*t))" ;;
    boot)
      expr="0.35*min(t*4\,1)*(sin(2*PI*(150*t+700*t*t/$d))+0.5*sin(2*PI*2*(150*t+700*t*t/$d))+0.25*sin(2*PI*3*(150*t+700*t*t/$d)))+0.5*gte(t\,$d-0.25)*exp(-12*(t-$d+0.25))*sin(2*PI*1760*t)" ;;
    wind)
      # Air: noise through a low band that breathes in and out.
      expr="(0.5+0.35*sin(2*PI*0.45*t)+0.15*sin(2*PI*1.7*t))*min(t*3\,1)*min(($d-t)*3\,1)*(2*random(0)-1)"
      post="lowpass=f=500,lowpass=f=700,highpass=f=90,volume=2.5,alimiter=limit=0.8:level=disabled" ;;
    *) echo "sound.sh: unknown preset '$preset'" >&2; exit 1 ;;
  esac
  source="aevalsrc=exprs=$expr:s=$rate:d=$d"
}

case "$kind" in
  music) music ;;
  se) effect ;;
  *) echo "sound.sh: unknown sound kind '$kind'" >&2; exit 1 ;;
esac

case "$format" in
  mp3) codec=(-c:a libmp3lame -b:a 96k -f mp3) ;;
  ogg) codec=(-c:a libvorbis -q:a 3 -f ogg) ;;
  wav) codec=(-c:a pcm_s16le -f wav) ;;
  *) echo "sound.sh: unknown format '$format'" >&2; exit 1 ;;
esac
# Made once at full precision, measured, then brought to its level: music to a loudness of
# -16 LUFS (never above -1 dBFS at its peak), an effect to a peak of -2 dBFS.
raw=$(mktemp --suffix=.wav)
trap 'rm -f "$raw"' EXIT
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "$source" -af "$post" -ac 1 -ar "$rate" \
  -c:a pcm_f32le -f wav "$raw"
measured=$(ffmpeg -nostdin -hide_banner -i "$raw" -af volumedetect,ebur128 -f null - 2>&1)
peak=$(printf '%s\n' "$measured" | sed -n 's/.*max_volume: \(-*[0-9.]*\) dB.*/\1/p' | tail -1)
loud=$(printf '%s\n' "$measured" | sed -n 's/^ *I: *\(-*[0-9.]*\) LUFS.*/\1/p' | tail -1)
gain=$(awk -v k="$kind" -v p="${peak:-0}" -v l="${loud:--16}" 'BEGIN {
  g = k == "music" ? -16 - l : -2 - p
  if (p + g > -1) g = -1 - p
  printf "%.2f", g }')
ffmpeg -nostdin -hide_banner -loglevel error -y -i "$raw" -af "volume=${gain}dB" -ac 1 -ar "$rate" \
  "${codec[@]}" "$out"
