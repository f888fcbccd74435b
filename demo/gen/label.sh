# The label step of the demo's pictures, for checking assets (make game LABELS=1): the file name,
# the row's label and, on a button, its state written over the picture in ARGS, and a comment in
# the file that marks it as labelled. Sourced by picture.sh only when DEMO_LABELS=1.

LABEL_MARK='lanternfall-labels'

label_step() {
  local state="" top bw left fs
  case "$kind" in btn-*) state=${kind#btn-}; state=${state^^} ;; esac
  local text="$name"
  [ -n "$label" ] && text+="\n$label"
  [ -n "$state" ] && text+="  [$state]"
  bw=$((w * 9 / 10)); left=$((w / 20)); top=$((h / 20))
  fs=$(max 8 $(min 48 $((h / 5))))
  ARGS+=('(' -size "${bw}x" -background '#000000a0' -fill '#ffffff' -font "$FONT_BOLD" -pointsize "$fs"
    -gravity center "caption:$(im_text "$text")" ')' -gravity northwest -geometry "+$left+$top" -compose over
    -composite -geometry +0+0 -set comment "$LABEL_MARK")
}
