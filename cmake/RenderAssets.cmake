# SPDX-License-Identifier: MIT
# Renders the artwork in ASSET_SRC and writes every stored form of the
# pictures and icons into ASSET_OUT (see mk/assets.mk), or, with
# CONTACT_SHEET set, lays the stored forms in ASSET_OUT out on one sheet.
#
#   cmake -DASSET_SRC=assets/src -DASSET_OUT=assets -DASSET_RENDER=dir
#         -DASSETGEN=path/to/assetgen -P cmake/RenderAssets.cmake
#   cmake -DASSET_OUT=assets -DCONTACT_SHEET=out/contact-sheet.png
#         -DASSET_RENDER=dir -P cmake/RenderAssets.cmake
#
# The same artwork always gives the same bytes: rsvg-convert renders
# deterministically and assetgen writes no dates.

include(${CMAKE_CURRENT_LIST_DIR}/Pictures.cmake)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "failed (${result}): ${command}")
    endif()
endfunction()

if(DEFINED CONTACT_SHEET)
    # Twelve pictures at natural size, the same twelve at twice the size,
    # and the icon at every size six times enlarged (nearest neighbour)
    # over a checkerboard, so its transparent corners show.
    poromea_picture_files(pictures)
    poromea_double_size_files(double_size)
    poromea_icon_files(icons)
    file(REMOVE_RECURSE ${ASSET_RENDER})
    file(MAKE_DIRECTORY ${ASSET_RENDER})
    set(icon_tiles)
    foreach(icon IN LISTS icons)
        string(REGEX REPLACE "\\.ico$" "-x6.png" tile ${ASSET_RENDER}/${icon})
        run(convert -size 384x384 pattern:checkerboard
            "(" ${ASSET_OUT}/${icon} -filter point -resize 600% ")" -gravity center
            -composite ${tile})
        list(APPEND icon_tiles -label "${icon} (x6)" ${tile})
    endforeach()
    list(TRANSFORM pictures PREPEND ${ASSET_OUT}/)
    # Each form at twice the size labelled by its file under ASSET_OUT.
    set(double_size_tiles)
    foreach(file IN LISTS double_size)
        list(APPEND double_size_tiles -label ${file} ${ASSET_OUT}/${file})
    endforeach()
    run(montage -font DejaVu-Sans -pointsize 14 -label %f ${pictures}
        -tile 4x -geometry +6+6 -background "#d8d8d8" -depth 8 ${ASSET_RENDER}/natural.png)
    run(montage -font DejaVu-Sans -pointsize 20 ${double_size_tiles} ${icon_tiles}
        -tile 4x -geometry +6+6 -background "#d8d8d8" -depth 8 ${ASSET_RENDER}/double.png)
    run(convert ${ASSET_RENDER}/natural.png ${ASSET_RENDER}/double.png
        -background "#d8d8d8" -gravity center -append +repage ${CONTACT_SHEET})
    return()
endif()

foreach(var ASSET_SRC ASSET_OUT ASSET_RENDER ASSETGEN)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RenderAssets.cmake needs -D${var}=...")
    endif()
endforeach()

# Every drawing first, so that a missing one stops the command before any
# stored form is replaced.  A picture is drawn in <name>.svg, an icon in the
# drawing its entry names.
set(drawings)
foreach(entry IN LISTS POROMEA_PICTURES)
    poromea_split_entry(${entry} name form)
    list(APPEND drawings ${name})
endforeach()
foreach(entry IN LISTS POROMEA_ICONS)
    poromea_split_entry(${entry} size drawing)
    list(APPEND drawings ${drawing})
endforeach()
set(missing)
foreach(drawing IN LISTS drawings)
    if(NOT EXISTS ${ASSET_SRC}/${drawing}.svg)
        list(APPEND missing ${ASSET_SRC}/${drawing}.svg)
    endif()
endforeach()
if(missing)
    list(REMOVE_DUPLICATES missing)
    message(FATAL_ERROR "missing source artwork: ${missing}")
endif()

file(REMOVE_RECURSE ${ASSET_RENDER})

math(EXPR double_width "2 * ${POROMEA_PICTURE_WIDTH}")
math(EXPR double_height "2 * ${POROMEA_PICTURE_HEIGHT}")
foreach(entry IN LISTS POROMEA_PICTURES)
    poromea_split_entry(${entry} name form)
    poromea_double_size_file(double_size ${name})
    get_filename_component(double_size_dir ${double_size} DIRECTORY)
    file(MAKE_DIRECTORY ${ASSET_RENDER}/${double_size_dir} ${ASSET_OUT}/${double_size_dir})
    run(rsvg-convert --width=${POROMEA_PICTURE_WIDTH} --height=${POROMEA_PICTURE_HEIGHT} --format=png
        --output=${ASSET_RENDER}/${name}.png ${ASSET_SRC}/${name}.svg)
    run(rsvg-convert --width=${double_width} --height=${double_height} --format=png
        --output=${ASSET_RENDER}/${double_size} ${ASSET_SRC}/${name}.svg)
    poromea_stored_file(stored ${name} ${form})
    run(${ASSETGEN} ${form} ${POROMEA_PICTURE_OPTIONS_${name}}
        ${ASSET_RENDER}/${name}.png ${ASSET_OUT}/${stored})
    run(${ASSETGEN} png ${ASSET_RENDER}/${double_size} ${ASSET_OUT}/${double_size})
endforeach()

foreach(entry IN LISTS POROMEA_ICONS)
    poromea_split_entry(${entry} size drawing)
    run(rsvg-convert --width=${size} --height=${size} --format=png
        --output=${ASSET_RENDER}/icon-${size}.png ${ASSET_SRC}/${drawing}.svg)
    poromea_icon_file(stored ${size})
    # The designed 32-pixel icon keeps its designed kind; the others carry
    # 32-bit colour with alpha.
    if(size EQUAL 32)
        set(kind ico)
    else()
        set(kind ico32)
    endif()
    run(${ASSETGEN} ${kind} ${ASSET_RENDER}/icon-${size}.png ${ASSET_OUT}/${stored})
endforeach()
