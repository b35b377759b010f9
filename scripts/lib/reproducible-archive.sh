# Archives whose bytes depend only on the files put in them: fixed permissions, every file time
# set to SOURCE_DATE_EPOCH, names in byte order, no owner names, no host time zone and no
# compressor time stamps. Sourced by the packaging scripts; SOURCE_DATE_EPOCH must be set.

# Gives every file and folder under DIR the same mode bits and time, whatever umask and clock
# made them. Programs keep their execute bits.
normalize_tree() {
    local dir="$1"
    chmod -R u+rwX,go+rX,go-w "$dir"
    find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# Zips everything under ROOT (paths relative to ROOT) into ZIP: file entries only, sorted, with
# zip's extra time and owner fields left out (-X) and its DOS times in UTC.
make_zip() {
    local zip_file="$1" root="$2"
    zip_file="$(realpath -m "$zip_file")"
    normalize_tree "$root"
    rm -f "$zip_file"
    (cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort |
        TZ=UTC zip -q -X -D -9 "$zip_file" -@)
}

# Packs the folder ROOT/NAME into a gzip-compressed tar file TARBALL.
make_tar_gz() {
    local tarball="$1" root="$2" name="$3"
    normalize_tree "$root/$name"
    tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
        --format=gnu -C "$root" -cf - "$name" | gzip -n -9 >"$tarball"
}
