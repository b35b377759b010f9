#!/usr/bin/env bash
# Draws the program's images with ImageMagick: the logo bitmap of the main dialog and the program
# icon. The results are committed, so a build needs neither this script nor ImageMagick; run it
# again only to change the pictures.
#
#   resources/logo.bmp      160 x 40, 24 bits per pixel
#   resources/talvero.ico   one 48 x 48 image, 24 bits per pixel
#   resources/talvero.png   the same icon for the Linux program and its desktop entry
set -euo pipefail
cd "$(dirname "$0")/.."

out=resources
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The first of these fonts that ImageMagick knows (all come with Debian's font packages).
pick_font() {
    local font
    for font in "$@"; do
        if convert -list font | grep -qx "  Font: $font"; then
            echo "$font"
            return
        fi
    done
    echo "make-images: none of these fonts is installed: $*" >&2
    exit 1
}
serif_bold="$(pick_font DejaVu-Serif-Bold Liberation-Serif-Bold NimbusRoman-Bold)"
sans_bold="$(pick_font DejaVu-Sans-Bold Liberation-Sans-Bold NimbusSans-Bold)"

# Logo: the name in dark green serif capitals, raised by a light edge above and a grey shadow
# below, on white.
convert -size 160x40 xc:white -font "$serif_bold" -pointsize 27 -gravity center \
    -fill '#9a9a9a' -annotate +2+2 TALVERO \
    -fill '#dcdcdc' -annotate -1-1 TALVERO \
    -fill '#0f5a23' -annotate +0+0 TALVERO \
    -alpha off -type TrueColor "BMP3:$out/logo.bmp"

# Icon: the name in small grey letters above a gold scroll with brown rolled ends and a brown
# flourish, on white.
convert -size 48x48 xc:white \
    -font "$sans_bold" -pointsize 9 -fill '#808080' -gravity north -annotate +0+2 TALVERO \
    -gravity northwest -strokewidth 1 \
    -stroke '#6b3e12' -fill '#e3b23c' -draw 'rectangle 10,21 38,41' \
    -fill '#b8801e' -draw 'roundrectangle 5,18 11,44 3,3' -draw 'roundrectangle 37,18 43,44 3,3' \
    -fill '#6b3e12' -draw 'circle 8,18 8,16' -draw 'circle 40,44 40,42' \
    -fill none -stroke '#7a4a15' \
    -draw 'bezier 14,31 17,25 21,37 24,31' -draw 'bezier 24,31 27,25 31,37 34,31' \
    -draw 'line 15,25 33,25' -draw 'line 15,37 33,37' \
    -alpha off -type TrueColor "BMP3:$work/icon.bmp"

# ImageMagick writes icons at 32 bits per pixel, so the 24-bit icon file is put together here
# from the bitmap's pixels: the icon directory, one entry, the bitmap header with the height
# doubled (image and mask), the bottom-up pixel rows, and an all-clear mask.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
size=48
row_bytes=$((size * 3))                     # 144: already a multiple of 4
pixel_bytes=$((row_bytes * size))
mask_row_bytes=$((((size + 31) / 32) * 4))  # one bit a pixel, rows padded to 32 bits
mask_bytes=$((mask_row_bytes * size))
image_bytes=$((40 + pixel_bytes + mask_bytes))
pixel_offset=$(od -An -t u4 -j 10 -N 4 "$work/icon.bmp" | tr -d ' ')
{
    le16 0; le16 1; le16 1                                  # reserved, type icon, one image
    printf "\\x$(printf %02x $size)\\x$(printf %02x $size)"  # width, height
    printf '\x00\x00'                                       # no palette, reserved
    le16 1; le16 24; le32 $image_bytes; le32 22             # planes, bits, size, offset
    le32 40; le32 $size; le32 $((size * 2)); le16 1; le16 24  # BITMAPINFOHEADER
    le32 0; le32 $((pixel_bytes + mask_bytes)); le32 0; le32 0; le32 0; le32 0
    tail -c +$((pixel_offset + 1)) "$work/icon.bmp" | head -c $pixel_bytes
    head -c $mask_bytes /dev/zero
} > "$out/talvero.ico"

# The Linux desktop takes its icons as PNG; the same pixels as the icon's.
convert "$out/talvero.ico" -alpha off -strip "PNG24:$out/talvero.png"

echo "Wrote $out/logo.bmp, $out/talvero.ico and $out/talvero.png"
