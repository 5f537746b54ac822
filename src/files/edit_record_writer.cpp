/*
 * Turns the annotation lists into the JSON text of a record and puts it in a file.
 * FormatEditRecord settles the version first, then passes each list to WriteSection together with
 * the function that writes one element of that kind. All of them append through one
 * TJsonTextWriter, so each Begin call needs its End in the right order. The reader requires every
 * member of an element, so a name dropped or changed here makes new records unreadable there.
 */
#include "files/edit_record_writer.h"

#include "files/atomic_file.h"
#include "files/edit_record_version.h"
#include "files/json_text_writer.h"

namespace {

// Red + 256 × green + 65536 × blue: the stored 0x00BBGGRR value as a number.
std::int64_t ColorNumber(TColor c)
{
    // The mask drops the top byte, so the result lies between 0 and 16777215: red 255, green 128,
    // blue 0 gives 255 + 256 × 128 = 33023.
    return std::int64_t(c & 0xFFFFFF);
}

void WriteLine(TJsonTextWriter &w, const TDrawLine &l)
{
    w.BeginObject();
    w.IntegerMember("color", ColorNumber(l.Color));
    w.IntegerMember("width", l.Width);
    // The style goes out as its bare number, so renumbering the pen styles would change how stored
    // records are drawn.
    w.IntegerMember("style", l.Style);
    w.BooleanMember("highlighter", l.IsHighlighter);
    w.IntegerMember("alpha", l.Alpha);
    w.Key("points");
    w.BeginArray();
    // Points keep their stroke order; a stroke without points still gets an empty array.
    for (const QPoint &p : l.Points) {
        w.BeginObject();
        w.IntegerMember("x", p.x());
        w.IntegerMember("y", p.y());
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

void WriteText(TJsonTextWriter &w, const TDrawText &t)
{
    w.BeginObject();
    w.IntegerMember("x", t.X);
    w.IntegerMember("y", t.Y);
    w.StringMember("text", t.Text);
    w.IntegerMember("color", ColorNumber(t.Color));
    w.IntegerMember("size", t.Size);
    w.StringMember("font", t.FontName);
    w.BooleanMember("bold", t.Bold);
    w.BooleanMember("italic", t.Italic);
    w.EndObject();
}

void WriteShape(TJsonTextWriter &w, const TDrawShape &s)
{
    w.BeginObject();
    // Written unchecked, while the reader drops types outside 0 to 4: a new type needs the
    // reader's range widened too.
    w.IntegerMember("type", s.ShapeType);
    // Corners go out as stored, not ordered; FlattenCapture normalizes them when it draws.
    w.IntegerMember("left", s.Left);
    w.IntegerMember("top", s.Top);
    w.IntegerMember("right", s.Right);
    w.IntegerMember("bottom", s.Bottom);
    w.IntegerMember("borderColor", ColorNumber(s.BorderColor));
    w.IntegerMember("borderWidth", s.BorderWidth);
    w.BooleanMember("fillEnabled", s.FillEnabled);
    // Written even when the fill is off, since the reader requires the member.
    w.IntegerMember("fillColor", ColorNumber(s.FillColor));
    w.IntegerMember("fillAlpha", s.FillAlpha);
    w.EndObject();
}

void WriteMosaic(TJsonTextWriter &w, const TMosaicArea &m)
{
    w.BeginObject();
    w.IntegerMember("left", m.Left);
    w.IntegerMember("top", m.Top);
    w.IntegerMember("right", m.Right);
    w.IntegerMember("bottom", m.Bottom);
    w.IntegerMember("blockSize", m.BlockSize);
    w.EndObject();
}

void WriteBlur(TJsonTextWriter &w, const TBlurArea &b)
{
    w.BeginObject();
    w.IntegerMember("left", b.Left);
    w.IntegerMember("top", b.Top);
    w.IntegerMember("right", b.Right);
    w.IntegerMember("bottom", b.Bottom);
    w.IntegerMember("radius", b.Radius);
    w.EndObject();
}

void WriteRedaction(TJsonTextWriter &w, const TRedaction &r)
{
    w.BeginObject();
    w.IntegerMember("left", r.Left);
    w.IntegerMember("top", r.Top);
    w.IntegerMember("right", r.Right);
    w.IntegerMember("bottom", r.Bottom);
    w.IntegerMember("color", ColorNumber(r.Color));
    w.EndObject();
}

void WriteStep(TJsonTextWriter &w, const TStepMarker &m)
{
    w.BeginObject();
    w.IntegerMember("left", m.Left);
    w.IntegerMember("top", m.Top);
    w.IntegerMember("right", m.Right);
    w.IntegerMember("bottom", m.Bottom);
    w.IntegerMember("color", ColorNumber(m.Color));
    // The number a marker shows is not stored: DrawMarks gets it from StepNumbers over the whole
    // list.
    w.IntegerMember("series", m.Series);
    w.IntegerMember("first", m.First);
    w.IntegerMember("style", m.Style);
    w.EndObject();
}

void WriteCallout(TJsonTextWriter &w, const TCallout &c)
{
    w.BeginObject();
    w.IntegerMember("left", c.Left);
    w.IntegerMember("top", c.Top);
    w.IntegerMember("right", c.Right);
    w.IntegerMember("bottom", c.Bottom);
    w.IntegerMember("pointX", c.PointX);
    w.IntegerMember("pointY", c.PointY);
    w.StringMember("text", c.Text);
    w.IntegerMember("color", ColorNumber(c.Color));
    w.IntegerMember("size", c.Size);
    w.EndObject();
}

// Elements are dereferenced without a test, so a list must hold no null. List order becomes array
// order, and an empty list gives an empty array.
template <class T, class F>
void WriteSection(TJsonTextWriter &w, const char *AKey, const TOwningList<T> &AList, F AWriteElement)
{
    w.Key(AKey);
    w.BeginArray();
    for (const auto &element : AList)
        AWriteElement(w, *element);
    w.EndArray();
}

} // namespace

QByteArray FormatEditRecord(const TAnnotationLists &ALists, QSize AImageSize)
{
    // The byte-order mark has to be in the buffer before the writer appends its first brace.
    QByteArray out("\xEF\xBB\xBF");
    TJsonTextWriter w(out);
    w.BeginObject();
    // Worked out once, so that the stated version and the sections below agree. Lines alone give
    // version 1 and five sections; one added step marker gives version 2 and all eight, with
    // redactions and callouts as empty arrays.
    const int version = RecordVersionFor(ALists);
    w.IntegerMember("version", version);
    w.Key("image");
    w.BeginObject();
    w.IntegerMember("width", AImageSize.width());
    w.IntegerMember("height", AImageSize.height());
    w.EndObject();
    WriteSection(w, "lines", ALists.Lines, WriteLine);
    WriteSection(w, "texts", ALists.Texts, WriteText);
    WriteSection(w, "shapes", ALists.Shapes, WriteShape);
    WriteSection(w, "mosaics", ALists.Mosaics, WriteMosaic);
    WriteSection(w, "blurs", ALists.BlurAreas, WriteBlur);
    if (version >= 2) {
        WriteSection(w, "redactions", ALists.Redactions, WriteRedaction);
        WriteSection(w, "steps", ALists.Steps, WriteStep);
        WriteSection(w, "callouts", ALists.Callouts, WriteCallout);
    }
    w.EndObject();
    return out;
}

void WriteEditRecord(const QString &AFileName, const TAnnotationLists &ALists, QSize AImageSize)
{
    // The whole record is formatted before the file is touched, so an exception while formatting
    // leaves an existing file as it was.
    WriteFileAtomically(AFileName, FormatEditRecord(ALists, AImageSize));
}
