#pragma once

#include "export/pptx_document.h"

#include <QByteArray>
#include <QStringList>

// The parts of a presentation package, each as the bytes of its XML. Part names, content
// types and relationship ids agree between the functions; pptx_writer.cpp places them.

QByteArray ContentTypesPart(const TPptxDocument &document);
QByteArray PackageRelationshipsPart();
QByteArray PresentationPart(const TPptxDocument &document);
QByteArray PresentationRelationshipsPart(const TPptxDocument &document);
QByteArray SlideMasterPart();
QByteArray SlideMasterRelationshipsPart();
QByteArray SlideLayoutPart();
QByteArray SlideLayoutRelationshipsPart();
QByteArray ThemePart();
QByteArray SlidePart(const TPptxSlide &slide);
// mediaNames: the media part of each picture of the slide, in shape order ("image3.jpeg").
QByteArray SlideRelationshipsPart(const QStringList &mediaNames);
