#!/usr/bin/env bash
# Checks the Windows zips that scripts/package.sh made in dist/: each holds exactly its folder
# with the program, README.txt and LICENSE.txt; the program is byte for byte the one the build
# made (the one the end-to-end tests ran) and needs only Windows' own DLLs; the texts have
# Windows line ends. Then the Wine smoke test runs the program unpacked from the x64 zip, and
# with TALVERO_RELEASE_CHECK_GUEST=1 the end-to-end scenarios run the x86 zip's program in the
# emulated 32-bit-capable machine.
source "$(dirname "$0")/common.sh"
source scripts/lib/windows-dlls.sh

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# flavour (build folder) and label (file name)
for pair in "i686 x86" "x86_64 x64"; do
    read -r flavour label <<<"$pair"
    zip="dist/talvero-$version-windows-$label.zip"
    folder="talvero-$version-windows-$label"
    echo "== $zip"
    [ -f "$zip" ] || fail "$zip is missing"

    expected="$(printf '%s\n' "$folder/LICENSE.txt" "$folder/README.txt" \
        "$folder/TALVERO Media Player.exe")"
    listed="$(zipinfo -1 "$zip" | LC_ALL=C sort)"
    [ "$listed" = "$expected" ] || fail "$zip holds:"$'\n'"$listed"

    unzip -q "$zip" -d "$scratch/$label"
    unpacked="$scratch/$label/$folder"
    cmp "$unpacked/TALVERO Media Player.exe" "build/mingw-$flavour/bin/TALVERO Media Player.exe" ||
        fail "the program in $zip is not the one in build/mingw-$flavour/bin"
    echo "Program: the build's, needs: $(check_windows_system_dlls "$flavour" \
        "$unpacked/TALVERO Media Player.exe")" || fail "the program in $zip needs other DLLs"

    for text in README.txt LICENSE.txt; do
        lines=$(wc -l <"$unpacked/$text")
        crlf_lines=$(grep -c $'\r$' "$unpacked/$text")
        [ "$lines" -gt 0 ] && [ "$crlf_lines" -eq "$lines" ] ||
            fail "$text: $crlf_lines of $lines lines end in CR LF"
    done
    tr -d '\r' <"$unpacked/LICENSE.txt" | cmp -s - LICENSE || fail "LICENSE.txt is not LICENSE"
    for needed in "Config.dat" "Default.list" "talvero-$version-source.tar.gz" "($label)"; do
        grep -qF -- "$needed" "$unpacked/README.txt" || fail "README.txt does not mention $needed"
    done
done

echo "== The Wine smoke test on the program from the x64 zip"
scripts/windows-smoke-test.sh --program "$scratch/x64/talvero-$version-windows-x64/TALVERO Media Player.exe"
# The program from the x86 zip runs in the emulated machine (scripts/test-i686-guest.sh), which
# keeps both processors busy for a long time: only when asked.
if [ "${TALVERO_RELEASE_CHECK_GUEST:-0}" = 1 ]; then
    echo "== The i686 program from the x86 zip in the emulated machine"
    scripts/test-i686-guest.sh --zip "dist/talvero-$version-windows-x86.zip"
else
    echo "== The i686 program from the x86 zip: not run here; TALVERO_RELEASE_CHECK_GUEST=1 runs it in the emulated machine"
fi
echo "check-windows-zips: passed"
