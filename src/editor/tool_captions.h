#pragma once

#include <QString>

class QPushButton;
class TfrmCapture;

// A caption as a button of the toolbar shows it: "[ 太 ]" while the button's choice is on.
QString MarkedCaption(const QString &plain, bool marked);

// The tool buttons and their plain captions. A marked caption, "[ ペン ]", shows the active
// tool; at most one tool button is marked at a time.

// Marks `active` and writes the plain caption on the others; with none, all are plain.
void MarkActiveTool(TfrmCapture &window, const QPushButton *active);

// Writes the plain caption on one tool button, leaving the others as they are.
void ShowPlainCaption(QPushButton *button);
