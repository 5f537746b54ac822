#pragma once

#include <QImage>

// A picture whose pixels lie in whole huge pages where the system offers them (transparent huge
// pages): a fresh screen-sized picture then costs a few page faults instead of one per 4 KiB, which
// on a virtual machine is most of a capture's time after a rest. Its memory goes back to the system
// as soon as the last copy of the picture is gone. Small pictures are ordinary ones.
QImage NewHugePagePicture(QSize ASize, QImage::Format AFormat);
