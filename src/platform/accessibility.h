#pragma once

#include <QList>
#include <QString>

class QWidget;
class TImage;

// What the window tells screen readers about its controls.
//
// A fortune's luck rank is lettered on its picture and shown nowhere else,
// so each fortune picture is an image named by its rank, then the cat it
// shows (its tooltip), and described by its rank; a fortune picture without
// a tooltip is named for its rank.  The title picture, which has no rank, is
// named after the program and described by its tooltip.  The label reads as
// its text, which it also offers as text to review, and the button as its
// caption, as they change; the pane of pictures and the text's frame carry
// names of their own.  When a fortune picture first comes into view, a
// notification announces its rank and the text (see DrawAnnouncer).
struct WindowDescription
{
    struct Picture
    {
        TImage *control = nullptr;
        QString rank; // empty for the title picture
    };

    QString title; // the program's title
    QList<Picture> pictures;
    QWidget *picturePane = nullptr;
    QWidget *textFrame = nullptr;
    QWidget *text = nullptr;   // the label that shows the fortune's text
    QWidget *button = nullptr; // the button that draws, which keeps the focus
};

// Call it once the controls exist, with their tooltips, before the window is
// shown.
void describeControls(const WindowDescription &window);

// The roles the window and its controls read as (window, pane, image).  An
// object keeps the accessible it was first asked for, so start-up installs
// them before any window exists; describeControls() does too.
void installControlAccessibles();
