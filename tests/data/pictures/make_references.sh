#!/usr/bin/env bash
# Renders the reference pixels of the picture corpus with independent decoders and writes each
# format's MANIFEST.tsv. Run from this folder after adding files; review the verdicts it writes
# (a file the reference decoder refuses is written as "reject").
# Usage: make_references.sh [FORMAT...]   (all five without arguments)
#   png:  ImageMagick (libpng)            webp: vips autorot (orientation from EXIF)
#   heif: heif-convert (transformations)  tiff: ImageMagick -auto-orient (first page)
#   gif:  vips (its own GIF decoder, first frame on the logical screen)
set -uo pipefail
cd "$(dirname "$0")"

render() {  # format file output
    case "$1" in
        # Through PAM: ImageMagick would otherwise apply gAMA, which we (as most desktop viewers)
        # do not.
        png) convert "$2" -auto-orient PAM:- | convert PAM:- PNG32:"$3" ;;
        webp) vips autorot "$2" "$3" ;;
        heif) heif-convert "$2" "$3" ;;
        tiff) convert "$2[0]" -auto-orient -strip PNG32:"$3" ;;
        gif) vips copy "$2" "$3" ;;
    esac
}

for format in ${@:-png webp heif tiff gif}; do
    mkdir -p "$format/ref"
    manifest="$format/MANIFEST.tsv"
    {
        echo "# Vorkel test corpus, $format. expected: decode (loads, pixels within tolerance of ref/<file>.png) | either | reject."
        echo "# width/height: the upright size (camera orientation applied), as the reference decoder shows it. ref_tool: OK or ERROR."
        printf 'file\tgroup\texpected\twidth\theight\tbytes\tsha256\tsource\tref_tool\tinfo\n'
    } > "$manifest"
    for path in "$format"/*.*; do
        file="$(basename "$path")"
        [ "$file" = MANIFEST.tsv ] && continue
        ref="$format/ref/$file.png"
        rm -f "$ref" "$format/ref/$file"-*.png
        timeout 60 bash -c "$(declare -f render); render $format '$path' '$ref'" >/dev/null 2>&1
        # heif-convert numbers the pictures of a file with several; the primary one comes first.
        [ -s "$format/ref/$file-1.png" ] && mv "$format/ref/$file-1.png" "$ref"
        if [ -s "$ref" ]; then
            size="$(identify -format '%w %h' "$ref" | tr ' ' '\t')"
            verdict=decode
            tool=OK
        else
            rm -f "$ref"
            size="$(printf '\t')"
            verdict=reject
            tool=ERROR
        fi
        rm -f "$format/ref/$file"-*.png  # auxiliary images heif-convert writes beside
        bytes="$(stat -c %s "$path")"
        sha="$(sha256sum "$path" | cut -d' ' -f1)"
        source="$(grep -P "^\Q$file\E\t" SOURCES.tsv | cut -f2)"
        # A reviewed verdict (VERDICTS.tsv) holds over the reference decoder's.
        info=""
        if override="$(grep -P "^\Q$file\E\t" VERDICTS.tsv)"; then
            verdict="$(cut -f2 <<< "$override")"
            info="$(cut -f3 <<< "$override")"
        fi
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$file" "$format" "$verdict" "$size" "$bytes" "$sha" "${source:-?}" "$tool" "$info" >> "$manifest"
    done
done
