#pragma once

#include "export/presentation_automation.h"

#include <QStringList>

class QWidget;

// The layout "画像2/3＋右側コメント"; every other value shows the picture over the whole slide.
constexpr int plPictureWithComment = 1;

// Turns the pictures of folder named in fileNames, in that order, into a new presentation
// of the program createObject reaches, one blank slide per picture. Messages go through
// Dialogs() with parent as their owner.
void CreatePresentation(QWidget *parent, const QStringList &fileNames, const QString &folder, int layout,
    const TAutomationFactory &createObject);
