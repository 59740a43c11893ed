// SPDX-License-Identifier: MIT

#pragma once

// The twelve fortunes as the player meets them, written out from the design
// apart from the program's own table: for each fortune number, the picture
// shown, the luck rank lettered on it, the text shown (T<text>) and whether
// that text is set in 9 points.
struct ExpectedFortune
{
    int number;
    const char *picture;
    const char *rank;
    int text;
    bool ninePoint;
};

inline constexpr ExpectedFortune expectedFortunes[] = {
    {1, "Image1", "爆吉", 1, false},  {2, "Image2", "ラブ大吉", 2, false}, {3, "Image3", "爆吉", 3, true},
    {4, "Image4", "中吉", 4, true},   {5, "Image5", "吉", 5, true},        {6, "Image6", "大吉", 6, true},
    {7, "Image7", "寿吉", 7, true},   {8, "Image8", "凶", 11, false},      {9, "Image9", "吉", 8, true},
    {10, "Image10", "大吉", 9, true}, {11, "Image11", "超吉", 10, true},   {12, "Image8", "凶", 11, false},
};
