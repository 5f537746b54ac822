#pragma once

class TInlineTextBox;

// The inline box a text is typed in, while one is open, and the picture point its text goes
// to; Editing while it edits a text that exists.
struct TOpenTextBox
{
    TInlineTextBox *Edit = nullptr;
    bool Editing = false;
    int X = 0, Y = 0;
};
