# The release's VERSION: CMake's project version, as the x86_64 Windows build configured it (the
# version record in the programs comes from the same place). Sourced by the packaging scripts and
# the release checks, after scripts/build-windows.sh has run.
release_version() {
    local cache="build/mingw-x86_64/CMakeCache.txt" version
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache" 2>/dev/null)"
    if [ -z "$version" ]; then
        echo "no project version in $cache; run scripts/build-windows.sh x86_64" >&2
        return 1
    fi
    echo "$version"
}
