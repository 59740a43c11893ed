# SPDX-License-Identifier: MIT
# The program's built-in pictures and icons, and the files they are stored
# in.  The program's resources and its window, the tests (through the list
# poromea_write_asset_list() writes for them), and the asset commands (make
# assets, make contact-sheet) all take them from here.

# Every picture's size in pixels, as designed; the form at twice the size
# is twice as wide and high.
set(POROMEA_PICTURE_WIDTH 280)
set(POROMEA_PICTURE_HEIGHT 200)

# Where the program finds the files among its resources: ":/assets/Image4.jpg"
# is assets/Image4.jpg.
set(POROMEA_ASSET_PREFIX /assets)

# Each picture, in the order the window creates its controls, with the form
# it is stored in under assets/: a 24-bit bitmap (bmp24), an 8-bit
# palettised bitmap (bmp8) or a baseline JPEG stream (jpeg).  Each one also
# has a form at twice the size (poromea_double_size_file()), for
# high-density screens.
set(POROMEA_PICTURES
    title:bmp24 Image1:bmp24 Image2:bmp24 Image3:bmp8 Image4:jpeg Image5:bmp8
    Image6:bmp8 Image7:bmp8 Image8:bmp8 Image9:bmp8 Image10:bmp8 Image11:bmp8)

# Image8 is a flat field with lettering: both colours stay exact.
set(POROMEA_PICTURE_OPTIONS_Image8 --exact 254,0,0 --exact 255,255,0)

# The window's icon at each size it offers, with the drawing it is rendered
# from: pixel art drawn for that size (tools/icon-pixels.py writes them
# all, and icon-large.svg, the smooth drawing of the menu icons).  The
# 32-pixel icon is icon.ico, as designed; the others are 32-bit icons.
set(POROMEA_ICONS 16:icon-16 24:icon-24 32:icon 48:icon-48 64:icon-64)

# The two parts of an entry of the lists above (name:form, size:drawing).
function(poromea_split_entry entry first second)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 part)
    set(${first} ${part} PARENT_SCOPE)
    list(GET parts 1 part)
    set(${second} ${part} PARENT_SCOPE)
endfunction()

# The file a picture is stored in: a JPEG stream as <name>.jpg, a bitmap
# as <name>.bmp.
function(poromea_stored_file var name form)
    if(form STREQUAL "jpeg")
        set(${var} ${name}.jpg PARENT_SCOPE)
    else()
        set(${var} ${name}.bmp PARENT_SCOPE)
    endif()
endfunction()

# The file of a picture's form at twice the size: 2x/<name>.png.
function(poromea_double_size_file var name)
    set(${var} 2x/${name}.png PARENT_SCOPE)
endfunction()

# The file of the icon at a size: icon.ico at 32 pixels, as designed,
# icon-<size>.ico at the others.
function(poromea_icon_file var size)
    if(size EQUAL 32)
        set(${var} icon.ico PARENT_SCOPE)
    else()
        set(${var} icon-${size}.ico PARENT_SCOPE)
    endif()
endfunction()

# The stored file of each picture (title.bmp, Image4.jpg...).
function(poromea_picture_files var)
    set(files)
    foreach(entry IN LISTS POROMEA_PICTURES)
        poromea_split_entry(${entry} name form)
        poromea_stored_file(file ${name} ${form})
        list(APPEND files ${file})
    endforeach()
    set(${var} ${files} PARENT_SCOPE)
endfunction()

# The stored file of each picture at twice the size (2x/title.png...).
function(poromea_double_size_files var)
    set(files)
    foreach(entry IN LISTS POROMEA_PICTURES)
        poromea_split_entry(${entry} name form)
        poromea_double_size_file(file ${name})
        list(APPEND files ${file})
    endforeach()
    set(${var} ${files} PARENT_SCOPE)
endfunction()

# The icon file of each size (icon-16.ico..., icon.ico for 32).
function(poromea_icon_files var)
    set(files)
    foreach(entry IN LISTS POROMEA_ICONS)
        poromea_split_entry(${entry} size drawing)
        poromea_icon_file(file ${size})
        list(APPEND files ${file})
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

# Writes the list of pictures and icons into dir: assetlist.h, for the
# program's window and the in-process tests, and assetlist.json, for the
# end-to-end tests.  Each file is rewritten only when its content changes.
function(poromea_write_asset_list dir)
    set(pictures_h)
    set(pictures_json)
    foreach(entry IN LISTS POROMEA_PICTURES)
        poromea_split_entry(${entry} name form)
        poromea_stored_file(file ${name} ${form})
        poromea_double_size_file(double_size ${name})
        string(APPEND pictures_h "    {\"${name}\", \"${file}\", \"${double_size}\", \"${form}\"},\n")
        list(APPEND pictures_json
            "{\"name\": \"${name}\", \"file\": \"${file}\", \"doubleSize\": \"${double_size}\", \"kind\": \"${form}\"}")
    endforeach()
    set(icons_h)
    set(icons_json)
    foreach(entry IN LISTS POROMEA_ICONS)
        poromea_split_entry(${entry} size drawing)
        poromea_icon_file(file ${size})
        string(APPEND icons_h "    {${size}, \"${file}\"},\n")
        list(APPEND icons_json "{\"size\": ${size}, \"file\": \"${file}\"}")
    endforeach()
    list(JOIN pictures_json ",\n    " pictures_json)
    list(JOIN icons_json ",\n    " icons_json)
    file(CONFIGURE OUTPUT ${dir}/assetlist.h CONTENT [=[
// Written by CMake from cmake/Pictures.cmake; edit that file instead.
#pragma once

// Where the files below are among the program's resources; under assets/
// in the source tree.
inline constexpr char assetResourcePrefix[] = ":@POROMEA_ASSET_PREFIX@/";

// Every picture's size in pixels, as designed; its form at twice the size
// is twice as wide and high.
inline constexpr int pictureWidth = @POROMEA_PICTURE_WIDTH@;
inline constexpr int pictureHeight = @POROMEA_PICTURE_HEIGHT@;

// Each built-in picture, in the order the window creates its controls: its
// name, its stored file and its form at twice the size, and the kind of its
// stored file (bmp24, bmp8 or jpeg).
struct AssetPicture
{
    const char *name;
    const char *file;
    const char *doubleSize;
    const char *kind;
};

inline constexpr AssetPicture assetPictures[] = {
@pictures_h@};

// The window's icon at each size it is offered at, in the order
// cmake/Pictures.cmake lists them.
struct AssetIcon
{
    int size;
    const char *file;
};

inline constexpr AssetIcon assetIcons[] = {
@icons_h@};
]=] @ONLY)
    file(CONFIGURE OUTPUT ${dir}/assetlist.json CONTENT [=[
{"pictures": [
    @pictures_json@
],
"icons": [
    @icons_json@
]}
]=] @ONLY)
endfunction()
