// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// How a plain text divides into characters, words, sentences and lines when a
// screen reader reviews it.  Each unit cuts the whole text into pieces that
// follow one another without gaps, so a reader stepping from piece to piece
// meets every character once.
//
// - A character is one code point with the combining marks that follow it.
// - Japanese puts no spaces between its words, so a word is what a reader
//   takes in at one glance: a run of kana and kanji (with the prolonged sound
//   mark ー and the iteration marks 々 and ゝ; a wave dash ～ after kana
//   lengthens its sound and belongs to the run too), or a run of letters and
//   digits of other scripts.  Every other mark is a word of its own, except
//   that a run of one mark repeated, such as "...", reads as one.  White
//   space (ideographic or not) between words is a piece of its own, and so is
//   each line feed, so that no word runs from one line into the next.
// - A sentence runs to its closing 。, ！, ？ or ．, with the closing brackets
//   and the white space after it; ".", "!" and "?" close one only where white
//   space or the end follows.  A blank line also ends a sentence.
// - A line runs to and with its line feed; the text never wraps.

enum class TextUnit { Character, Word, Sentence, Line };

// A piece of text, [start, end).  Offsets outside the text give start and end
// -1; an offset with no piece at it an empty range there.
struct TextRange
{
    int start = -1;
    int end = -1;

    friend bool operator==(const TextRange &a, const TextRange &b) { return a.start == b.start && a.end == b.end; }
};

// The piece of the unit that holds offset, 0 <= offset <= text.size().  The
// end of the text lies in the last piece, but there is no character there,
// and after a final line feed the end starts a new, empty piece.
TextRange textUnitAt(const QString &text, int offset, TextUnit unit);

// The piece that ends where the one at offset starts, and the piece that
// starts where it ends; an empty range at that boundary where there is none.
TextRange textUnitBefore(const QString &text, int offset, TextUnit unit);
TextRange textUnitAfter(const QString &text, int offset, TextUnit unit);
