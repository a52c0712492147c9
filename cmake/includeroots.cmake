# Each library sees, as include root, only the folders it may use: a folder of
# the build with a link to each of them. An include of any other folder of the
# project then fails to compile, so the layers are checked at every build.
#
#   skrivolt_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...)
#
# A folder is given from the source root ("gxt", "ui/models"). Targets that link
# <target> see its PUBLIC folders too.
function(skrivolt_include_root target scope)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    # Anew at each configuration, so a folder taken off the list is gone.
    file(REMOVE_RECURSE ${root})
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} RESULT failed SYMBOLIC)
        if(failed)
            # Without links (a file system that has none) the whole tree is seen
            # and nothing is checked.
            message(STATUS "No include root for ${target} (${failed}): its includes go unchecked")
            target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR})
            return()
        endif()
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()
