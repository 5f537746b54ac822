#pragma once

class TInlineTextBox;
struct TCallout;

// The inline box a text is typed in, while one is open, and the picture point its text goes
// to; Editing while it edits a text that exists. Callout while it holds a callout's text
// instead, NewCallout while that callout was just drawn and is kept only with a text.
struct TOpenTextBox
{
    TInlineTextBox *Edit = nullptr;
    bool Editing = false;
    int X = 0, Y = 0;
    TCallout *Callout = nullptr;
    bool NewCallout = false;
};
