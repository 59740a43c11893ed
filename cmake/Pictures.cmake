# The program's built-in pictures and icons, listed once.  The program's
# resources, the tests' picture sets and the asset commands (make assets,
# make contact-sheet) all take them from here.

# Each picture, in the order the window creates its controls, with the form
# it is stored in under assets/: a 24-bit bitmap (bmp24), an 8-bit
# palettised bitmap (bmp8) or a baseline JPEG stream (jpeg).  Each one also
# has a form at twice the size, 2x/<name>.png, for high-density screens.
set(POROMEA_PICTURES
    title:bmp24 Image1:bmp24 Image2:bmp24 Image3:bmp8 Image4:jpeg Image5:bmp8
    Image6:bmp8 Image7:bmp8 Image8:bmp8 Image9:bmp8 Image10:bmp8 Image11:bmp8)

# Image8 is a flat field with lettering: both colours stay exact.
set(POROMEA_PICTURE_OPTIONS_Image8 --exact 254,0,0 --exact 255,255,0)

# The window's icon at each size it offers, with the drawing it is rendered
# from: pixel art drawn for that size (tools/icon-pixels.py writes them
# all, and icon-large.svg, the smooth drawing of the menu icons).  The
# 32-pixel icon is icon.ico, as designed; the others are 32-bit icons.  The
# window names each file it loads (src/Unit1.cpp): a new picture or size
# goes there too.
set(POROMEA_ICONS 16:icon-16 24:icon-24 32:icon 48:icon-48 64:icon-64)

# The stored file of each picture (title.bmp, Image4.jpg...).
function(poromea_picture_files var)
    set(files)
    foreach(entry IN LISTS POROMEA_PICTURES)
        string(REPLACE ":" ";" entry "${entry}")
        list(GET entry 0 name)
        list(GET entry 1 form)
        if(form STREQUAL "jpeg")
            list(APPEND files ${name}.jpg)
        else()
            list(APPEND files ${name}.bmp)
        endif()
    endforeach()
    set(${var} ${files} PARENT_SCOPE)
endfunction()

# The stored file of each picture at twice the size (2x/title.png...).
function(poromea_double_size_files var)
    set(files)
    foreach(entry IN LISTS POROMEA_PICTURES)
        string(REGEX REPLACE ":.*" "" name "${entry}")
        list(APPEND files 2x/${name}.png)
    endforeach()
    set(${var} ${files} PARENT_SCOPE)
endfunction()

# The icon file of each size (icon-16.ico..., icon.ico for 32).
function(poromea_icon_files var)
    set(files)
    foreach(entry IN LISTS POROMEA_ICONS)
        string(REGEX REPLACE ":.*" "" size "${entry}")
        if(size EQUAL 32)
            list(APPEND files icon.ico)
        else()
            list(APPEND files icon-${size}.ico)
        endif()
    endforeach()
    set(${var} ${files} PARENT_SCOPE)
endfunction()

# Every file built into the program, relative to assets/, less those named
# after EXCEPT.
function(poromea_asset_files var)
    cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
    poromea_picture_files(pictures)
    poromea_double_size_files(double_size)
    poromea_icon_files(icons)
    set(files ${pictures} ${double_size} ${icons})
    if(ARG_EXCEPT)
        list(REMOVE_ITEM files ${ARG_EXCEPT})
    endif()
    set(${var} ${files} PARENT_SCOPE)
endfunction()
