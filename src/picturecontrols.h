#pragma once

class TForm1;
class TImage;

// The window's twelve picture controls, in creation order: the title picture,
// then the fortune pictures 1 to 11.  One row holds everything about a
// picture: the form's field and the control's name, its built-in picture
// (under :/assets/, and at twice the size as :/assets/2x/<name>.png), the
// tooltip naming the cat (none for the bad-luck picture) and the luck rank
// lettered on it (none for the title).
struct PictureControl
{
    TImage *TForm1::*control;
    const char *name;
    const char *picture;
    const char *hint;
    const char *rank;
};

constexpr int pictureControlCount = 12;
extern const PictureControl pictureControls[pictureControlCount];
