// SPDX-License-Identifier: MIT

#pragma once

#include "form.h"

class QObject;
class TBevel;
class TButton;
class TImage;
class TLabel;
class TPanel;

// The application's title: where the desktop names the program apart from
// the window's caption, the caption of its error boxes, and the name the
// title picture reads as.
inline constexpr char applicationTitle[] = "ポロメア２００２";

// The program's window: a panel of stacked pictures, a framed text area and
// one button.  The first press of the button draws a fortune, the second
// closes the window.
class TForm1 : public TForm
{
    Q_OBJECT

public: // the window's controls
    TBevel *Bevel1;
    TPanel *Panel1;
    TImage *title;
    TButton *Button1;
    TLabel *label;
    TImage *Image1;
    TImage *Image2;
    TImage *Image3;
    TImage *Image4;
    TImage *Image5;
    TImage *Image6;
    TImage *Image7;
    TImage *Image8;
    TImage *Image9;
    TImage *Image10;
    TImage *Image11;

private:
    int drawn = 0; // 1 once a fortune has been drawn

public: // event handlers
    void Button1Click(QObject *Sender);
    void FormCreate(QObject *Sender);

public:
    // Builds the window and its controls, gives each picture control its
    // picture, scales the window to the screen, then raises FormCreate.  The
    // pictures shown at start are decoded here, and one that cannot be read
    // throws Exception, so that no window is made; the JPEG and the variants
    // at twice the size are decoded when first shown (or drawn).
    explicit TForm1(QWidget *Owner = nullptr);
    ~TForm1() override;

private:
    TImage *fortunePicture(int number) const;
    // The names and descriptions screen readers give the controls, and the
    // announcement of the fortune drawn.
    void describeForScreenReaders();
};

extern TForm1 *Form1;
