# The release date the build writes into what it ships (the AppStream metadata), in UTC: the
# packaged commit's time when SOURCE_DATE_EPOCH is set (as the release script sets it), else the
# checkout's last commit's, so that the same commit always gives the same date; only a source
# tree without git history and without SOURCE_DATE_EPOCH takes the day of configuring.
function(talvero_release_date out_var)
    set(epoch_was_set FALSE)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(epoch_was_set TRUE)
    else()
        execute_process(COMMAND git log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_status ERROR_QUIET)
        if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
            # string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set.
            set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
        endif()
    endif()
    string(TIMESTAMP date "%Y-%m-%d" UTC)
    if(NOT epoch_was_set)
        unset(ENV{SOURCE_DATE_EPOCH})
    endif()
    set(${out_var} ${date} PARENT_SCOPE)
endfunction()
