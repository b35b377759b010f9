# The check that a Windows program needs nothing beyond the DLLs every Windows installation has;
# anything else would have to ship beside it. Sourced by the build and by the release checks.

# The DLLs every Windows installation has.
WINDOWS_SYSTEM_DLLS="kernel32.dll user32.dll gdi32.dll comdlg32.dll dsound.dll msvcrt.dll"
WINDOWS_SYSTEM_DLLS+=" advapi32.dll shell32.dll ole32.dll"

# Prints the DLLs PROGRAM imports (FLAVOUR: x86_64 or i686, for the matching objdump) and fails,
# naming it, on the first one Windows does not provide.
check_windows_system_dlls() {
    local flavour="$1" program="$2" needed dll
    needed=$("$flavour-w64-mingw32-objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }')
    if [ -z "$needed" ]; then
        echo "$program imports no DLL at all; objdump cannot have read it" >&2
        return 1
    fi
    for dll in $needed; do
        if ! grep -qw -- "$dll" <<<"$WINDOWS_SYSTEM_DLLS"; then
            echo "$program needs $dll, which Windows does not provide" >&2
            return 1
        fi
    done
    echo $needed
}
