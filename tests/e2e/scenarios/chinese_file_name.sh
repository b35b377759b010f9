# A file whose name is outside ASCII, with Wine in a Chinese (PRC) locale, whose ANSI code page
# (936, GBK) is the one the program's resources are tagged for: Add Path lists the file, the
# status line shows its name while it plays, it is heard exactly, "Default.list" stores its
# path in GBK, and the next start lists it again.
readonly CHINESE_NAME="乐曲.mp3"  # "piece of music"

run_scenario() {
    use_chinese_locale
    e2e_start 44100
    local run music
    e2e_folders run music
    make_mp3 "$music/$CHINESE_NAME" 44100 2 0.6 sine 300-900 sine 450-1300
    sox -q -n -r 8000 -c 1 "$music/notes.wav" synth 0.1 sine 440
    local name
    name=$(gbk "$CHINESE_NAME")
    e2e_start_program "$run"

    e2e_add_path "$music" notes.wav "$name"

    local rate bitrate frames
    read -r rate bitrate frames < <(mp3_info "$music/$CHINESE_NAME")
    e2e_record_start "$scratch/play"
    drive select "$name" >/dev/null || fail "could not select the file"
    drive command "$CMD_PLAY" >/dev/null
    wait_until 5 status_is_one_of "$(gbk "$(playing_status "$CHINESE_NAME" "$rate" "$bitrate")")" \
        "$(gbk "$(playing_status "$CHINESE_NAME" 44100 0)")" ||
        fail "the status line is '$(drive status | iconv -f GBK)' while the file plays"
    e2e_wait_status 10 "$IDLE_STATUS"
    sleep 0.3
    e2e_record_stop
    local plays
    read_whole_plays "$scratch/play" "$music/$CHINESE_NAME"
    expect_equal "$plays" "$CHINESE_NAME" "what the recording holds"

    e2e_quit_program
    expect_equal "$(od -An -v -tx1 "$run/Default.list" | tr -d ' \n')" \
        "$(printf '%s;' "$(winpath "$music/$CHINESE_NAME")" | iconv -t GBK | od -An -v -tx1 | tr -d ' \n')" \
        "Default.list, byte for byte"

    e2e_start_program "$run"
    wait_until 5 items_are "$name" || fail "the list came back as '$(drive items | iconv -f GBK)'"
    e2e_quit_program
}

# Text $1 in the GBK code page.
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }

# Runs what follows (Wine among it) in the zh_CN.UTF-8 locale, made once into the native build
# folder with Debian's locale sources, so that no system-wide locale has to be generated.
use_chinese_locale() {
    local locales="$E2E_NATIVE_BUILD/e2e-locales"
    if [ ! -d "$locales/zh_CN.UTF-8" ]; then
        mkdir -p "$locales"
        localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8" ||
            fail "could not make the zh_CN.UTF-8 locale (Debian's locales package)"
    fi
    # For the programs started from here on; this shell (which cannot see LOCPATH before it
    # starts a program) keeps its own locale and says so, which is of no concern.
    { export LOCPATH="$locales" LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8; } 2>/dev/null
}
