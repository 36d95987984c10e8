# Whether only root can change what lies at PATH: PATH (or, while it does not exist yet, the folder that
# will hold it) and every folder above it belong to root and no group or other user may write them.
# pkexec runs the privileged helper as root after an administrator's password, so its polkit action may
# only name a helper that no user can replace.
#   include(): rigview_root_only_path(<path> <result variable>)
#   cmake -DPATH=<path> -P root_only_path.cmake: prints "root-only" or "writable by <folder>"
cmake_policy(VERSION 3.25)
function(rigview_root_only_path path result)
  set(current "${path}")
  set(${result} TRUE PARENT_SCOPE)
  while(TRUE)
    if(EXISTS "${current}" OR IS_SYMLINK "${current}")
      execute_process(COMMAND stat -L -c "%u %a" "${current}" OUTPUT_VARIABLE owner_mode
                      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
      # Write bits of group or others: the last two octal digits hold 2, 3, 6 or 7.
      if(failed OR NOT owner_mode MATCHES "^0 " OR owner_mode MATCHES "[2367][0-7]$|[2367]$")
        set(${result} FALSE PARENT_SCOPE)
        set(${result}_FOLDER "${current}" PARENT_SCOPE)
        return()
      endif()
    endif()
    get_filename_component(parent "${current}" DIRECTORY)
    if(parent STREQUAL current OR parent STREQUAL "")
      return()
    endif()
    set(current "${parent}")
  endwhile()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED PATH)
  rigview_root_only_path("${PATH}" root_only)
  if(root_only)
    message("root-only")
  else()
    message("writable by ${root_only_FOLDER}")
  endif()
endif()
