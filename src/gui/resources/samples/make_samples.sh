#!/usr/bin/env bash
# Makes Vorkel's demo pictures with ImageMagick from gradients, seeded plasma and drawn shapes.
# Run from anywhere: bash make_samples.sh. The same ImageMagick version gives the same pictures.
set -euo pipefail
cd "$(dirname "$0")"

jpeg=(-strip -sampling-factor 4:2:0 -quality 82)

# Evening sky over three ranges of hills (landscape, 16:10).
convert -size 1280x800 gradient:'#1d2b64-#f8b26a' \
  -fill '#ffe9a8' -draw 'circle 880,520 880,445' \
  -fill '#4a3b6b' -draw 'polygon 0,560 220,470 430,545 640,455 900,560 1120,480 1280,530 1280,800 0,800' \
  -fill '#2e2850' -draw 'polygon 0,650 260,575 520,660 790,590 1050,670 1280,610 1280,800 0,800' \
  -fill '#1a1733' -draw 'polygon 0,730 330,680 700,745 1000,700 1280,740 1280,800 0,800' \
  "${jpeg[@]}" evening-hills.jpg

# A soft green meadow of seeded plasma (landscape, 16:10).
convert -seed 1806 -size 1280x800 plasma:'#3f8a5a-#d9e86a' -blur 0x6 \
  -modulate 100,85 "${jpeg[@]}" plasma-meadow.jpg

# A lighthouse of stacked shapes on a cold sea (portrait, 2:3).
convert -size 600x900 gradient:'#9ccbf0-#e8f4fb' \
  -fill '#2f5f8a' -draw 'rectangle 0,640 600,900' \
  -fill '#3b76a8' -draw 'polygon 0,700 150,680 300,705 450,682 600,700 600,900 0,900' \
  -fill '#5b5b66' -draw 'polygon 190,690 410,690 360,620 240,620' \
  -fill '#f4f1e8' -draw 'polygon 250,620 350,620 330,260 270,260' \
  -fill '#d9473d' -draw 'polygon 262,480 338,480 334,400 266,400' \
  -fill '#d9473d' -draw 'polygon 272,320 328,320 330,260 270,260' \
  -fill '#2e3a4a' -draw 'rectangle 260,220 340,260' \
  -fill '#f5b83d' -draw 'rectangle 272,228 328,258' \
  -fill '#2e3a4a' -draw 'polygon 250,222 350,222 300,180' \
  "${jpeg[@]}" lighthouse-portrait.jpg

# Sand dunes as a wide panorama (3:1).
convert -size 1500x500 gradient:'#f7d9a0-#fbefd8' \
  -fill '#e8b96a' -draw 'polygon 0,330 300,250 640,320 980,230 1300,300 1500,260 1500,500 0,500' \
  -fill '#d49a4a' -draw 'polygon 0,410 380,340 760,420 1120,350 1500,410 1500,500 0,500' \
  -fill '#b97a35' -draw 'polygon 0,470 500,430 1000,480 1500,440 1500,500 0,500' \
  -fill '#fff6e0' -draw 'circle 1180,120 1180,80' \
  "${jpeg[@]}" dunes-panorama.jpg

# Overlapping translucent circles on a square (1:1).
convert -size 900x900 xc:'#fffff2' \
  -fill '#2f7ed888' -draw 'circle 360,380 360,130' \
  -fill '#f5b83d88' -draw 'circle 560,380 560,130' \
  -fill '#2f9e5588' -draw 'circle 460,560 460,310' \
  -fill '#d9473d66' -draw 'circle 460,440 460,380' \
  "${jpeg[@]}" circles-square.jpg

# A small tile for the tiling arrangements, as a 24-bit BMP.
convert -size 180x150 xc:'#cfe6f7' \
  -fill '#2f7ed8' -draw 'roundrectangle 10,10 80,65 10,10' \
  -fill '#f5b83d' -draw 'circle 135,40 135,12' \
  -fill '#3f8a5a' -draw 'polygon 0,150 50,95 100,130 140,90 180,125 180,150' \
  -type TrueColor BMP3:tile-small.bmp
