/*
 * Turns the JSON text of an edit record into annotation lists in one forward pass over a cursor,
 * without building a document tree. The root reader hands each section it knows to an element
 * reader, which gathers one object's members by name and then checks them in a fixed order. Faults
 * of content are kept as text beside the lists while reading goes on, so broken syntax further
 * down still shows; they become a TAppError when the record is taken. Broken syntax gives no
 * record at all, and nesting past the limit raises. Reading the file within its size limit and
 * checking the drawing cost are separate steps for the caller.
 */
#include "files/edit_record_reader.h"

#include "base/app_error.h"
#include "drawing/drawing_cost.h"
#include "files/capture_limits.h"
#include "files/edit_record_version.h"
#include "files/json_cursor.h"
#include "model/step_numbering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Missing is the state before a member is met; Other covers objects, arrays and null, so a null
// member counts as present but fails every typed read.
enum class TKind { Missing, Number, Boolean, String, Other };

// One member's value as read; Kind tells which of the other fields holds it, and the rest keep
// their defaults.
struct TMember
{
    TKind Kind = TKind::Missing;
    double Number = 0;
    bool Boolean = false;
    QString String;
    // Length of the string value, which can exceed what String holds, because reading keeps no
    // more than the table's MaxLength.
    qsizetype Length = 0;
};

struct TMemberSpec
{
    QLatin1StringView Name;
    // UTF-16 units kept of a string value; longer strings are a problem of their own.
    qsizetype MaxLength = 0;
};

// The members of one element that its kind reads, kept by name as the object is read
// (a repeated member replaces the earlier one); then checked in the table's order, so
// the first problem named is the one a member-by-member reader would meet.
template <std::size_t N> class TElement
{
public:
    explicit TElement(const std::array<TMemberSpec, N> &ASpecs)
        : FSpecs(ASpecs)
    {
    }

    // Reads the object at the cursor. ANested, when given, reads the value of a member
    // it claims (by returning true) instead of this element.
    template <class F> void Read(TJsonCursor &c, int ADepth, F &&ANested)
    {
        c.Expect('{');
        if (c.Take('}'))
            return;
        // A continue in this loop still runs the Take(',') at its foot, so a member that was
        // claimed or skipped moves the cursor on to the next one.
        do {
            TJsonCursor::TKeyBuffer buffer;
            const QStringView key = c.Key(buffer);
            c.Expect(':');
            // A handler that returns true must have consumed the value, since the cursor is next
            // expected at a comma or the closing brace. Claimed members never reach FValues.
            if (ANested(key, c))
                continue;
            const int i = IndexOf(key);
            if (i < 0) {
                // A value inside an object at level ADepth may nest as deep as the levels that
                // remain, so unknown members cannot get round the limit for the whole record.
                c.SkipValue(MaxRecordNesting - ADepth);
                continue;
            }
            TMember &m = FValues[std::size_t(i)];
            // Resetting first makes the last of repeated members count entirely: {"x":1,"x":null}
            // leaves Kind at Other, and reading x then fails although the first value was good.
            m = TMember();
            switch (c.Peek()) {
            case '"':
                m.Kind = TKind::String;
                // Members listed without a MaxLength have 0, so a string found there keeps no
                // text; its Kind alone makes a numeric or boolean read report it.
                m.Length = c.String(&m.String, FSpecs[std::size_t(i)].MaxLength);
                break;
            case 't':
            case 'f':
                m.Kind = TKind::Boolean;
                m.Boolean = c.Literal();
                break;
            case '{':
            case '[':
            case 'n':
                m.Kind = TKind::Other;
                c.SkipValue(MaxRecordNesting - ADepth);
                break;
            default:
                // Anything that starts no other kind of value is left to the cursor to read as a
                // number.
                m.Kind = TKind::Number;
                m.Number = c.Number();
            }
        } while (c.Take(','));
        c.Expect('}');
    }
    void Read(TJsonCursor &c, int ADepth)
    {
        Read(c, ADepth, [](QStringView, TJsonCursor &) { return false; });
    }

    // Each reads one member into AOut; false, with Problem set, when it cannot.
    bool Integer(QLatin1StringView AKey, std::int32_t &AOut)
    {
        const TMember *m = Present(AKey);
        if (!m)
            return false;
        // The range is tested on the double before the cast, because converting a double outside
        // the int32 range is undefined. 3.0 passes as 3, while 3.5 and 2147483648 are refused.
        const double d = m->Number;
        if (m->Kind != TKind::Number || d != std::trunc(d) || d < std::numeric_limits<std::int32_t>::min()
            || d > std::numeric_limits<std::int32_t>::max())
            return Fail(QStringLiteral("値 '%1' を整数に変換できません").arg(AKey));
        AOut = std::int32_t(d);
        return true;
    }
    bool Integer(QLatin1StringView AKey, std::int32_t AMin, std::int32_t AMax, std::int32_t &AOut)
    {
        // AOut already holds the value when the range check refuses it, so callers must go by the
        // result and not by AOut.
        if (!Integer(AKey, AOut))
            return false;
        if (AOut < AMin || AOut > AMax)
            return Fail(
                QStringLiteral("値 '%1' の %2 は範囲外です（%3 〜 %4）").arg(AKey).arg(AOut).arg(AMin).arg(AMax));
        return true;
    }
    // Clamped rather than refused: dragging can take an object anywhere, and what the
    // program saves must open again.
    bool Coordinate(QLatin1StringView AKey, std::int32_t &AOut)
    {
        if (!Integer(AKey, AOut))
            return false;
        // Clamping comes after the integer check: a value beyond MaxCoordinate is pulled to the
        // edge, but one outside int32 or with a fraction is still a problem.
        AOut = std::clamp(AOut, -MaxCoordinate, MaxCoordinate);
        return true;
    }
    bool LowByte(QLatin1StringView AKey, std::uint8_t &AOut)
    {
        std::int32_t v = 0;
        if (!Integer(AKey, v))
            return false;
        // Going through unsigned keeps the low eight bits of any int32 without refusing: 300
        // becomes 44 and -1 becomes 255.
        AOut = std::uint8_t(std::uint32_t(v) & 0xFF);
        return true;
    }
    bool Color(QLatin1StringView AKey, TColor &AOut)
    {
        std::int32_t v = 0;
        if (!Integer(AKey, v))
            return false;
        AOut = TColor(v);
        return true;
    }
    bool Boolean(QLatin1StringView AKey, bool &AOut)
    {
        const TMember *m = Present(AKey);
        if (!m)
            return false;
        // Numbers are not taken as truth values, so 0 or 1 here is a problem.
        if (m->Kind != TKind::Boolean)
            return Fail(QStringLiteral("値 '%1' を真偽値に変換できません").arg(AKey));
        AOut = m->Boolean;
        return true;
    }
    bool String(QLatin1StringView AKey, QString &AOut)
    {
        const TMember *m = Present(AKey);
        if (!m)
            return false;
        if (m->Kind != TKind::String)
            return Fail(QStringLiteral("値 '%1' を文字列に変換できません").arg(AKey));
        // Text over the limit is refused and not cut short, so a record never opens with part of
        // its text missing. A text of exactly the limit passes.
        const qsizetype max = FSpecs[std::size_t(IndexOf(AKey))].MaxLength;
        if (m->Length > max)
            return Fail(QStringLiteral("値 '%1' が長すぎます（%2 文字まで）").arg(AKey).arg(max));
        AOut = m->String;
        return true;
    }

    // Holds the latest failure. It is also the first one because the readers below chain their
    // reads with &&, which stops at the first false; reads that carried on after a failure would
    // overwrite it.
    QString Problem;

private:
    // Gives the position shared by FSpecs and FValues, or -1 for a name outside the table. Read
    // meets -1 for unknown members and skips them, but Present and String use the result
    // unchecked, so a name asked for in code has to be in that element's table.
    template <class S> int IndexOf(const S &AKey) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (FSpecs[i].Name == AKey)
                return int(i);
        return -1;
    }
    const TMember *Present(QLatin1StringView AKey)
    {
        const TMember &m = FValues[std::size_t(IndexOf(AKey))];
        if (m.Kind == TKind::Missing) {
            Fail(QStringLiteral("値 '%1' が見つかりません").arg(AKey));
            return nullptr;
        }
        return &m;
    }
    bool Fail(const QString &AProblem)
    {
        Problem = AProblem;
        return false;
    }

    // Held by reference, so the table must outlive the element; the tables below are namespace
    // constants and do.
    const std::array<TMemberSpec, N> &FSpecs;
    std::array<TMember, N> FValues {};
};

using namespace Qt::Literals::StringLiterals;

// The tables name the members kept for each kind of element; other names in the text are skipped
// without complaint. A member newly read below needs an entry here, with the array size and the
// reader's TElement size raised together. "points" is absent on purpose, since ReadLine claims it
// before the table is searched.
const std::array<TMemberSpec, 5> LineMembers { { { "color"_L1 }, { "width"_L1 }, { "style"_L1 }, { "highlighter"_L1 },
    { "alpha"_L1 } } };
const std::array<TMemberSpec, 2> PointMembers { { { "x"_L1 }, { "y"_L1 } } };
// The two string members carry their limits here; the same number bounds what is kept while
// reading and what String later accepts.
const std::array<TMemberSpec, 8> TextMembers { { { "x"_L1 }, { "y"_L1 }, { "text"_L1, MaxTextLength }, { "color"_L1 },
    { "size"_L1 }, { "font"_L1, MaxFontNameLength }, { "bold"_L1 }, { "italic"_L1 } } };
const std::array<TMemberSpec, 10> ShapeMembers { { { "type"_L1 }, { "left"_L1 }, { "top"_L1 }, { "right"_L1 },
    { "bottom"_L1 }, { "borderColor"_L1 }, { "borderWidth"_L1 }, { "fillEnabled"_L1 }, { "fillColor"_L1 },
    { "fillAlpha"_L1 } } };
const std::array<TMemberSpec, 5> MosaicMembers { { { "left"_L1 }, { "top"_L1 }, { "right"_L1 }, { "bottom"_L1 },
    { "blockSize"_L1 } } };
const std::array<TMemberSpec, 5> BlurMembers { { { "left"_L1 }, { "top"_L1 }, { "right"_L1 }, { "bottom"_L1 },
    { "radius"_L1 } } };
const std::array<TMemberSpec, 8> StepMembers { { { "left"_L1 }, { "top"_L1 }, { "right"_L1 }, { "bottom"_L1 },
    { "color"_L1 }, { "series"_L1 }, { "first"_L1 }, { "style"_L1 } } };
const std::array<TMemberSpec, 9> CalloutMembers { { { "left"_L1 }, { "top"_L1 }, { "right"_L1 }, { "bottom"_L1 },
    { "pointX"_L1 }, { "pointY"_L1 }, { "text"_L1, MaxTextLength }, { "color"_L1 }, { "size"_L1 } } };
const std::array<TMemberSpec, 5> RedactionMembers { { { "left"_L1 }, { "top"_L1 }, { "right"_L1 }, { "bottom"_L1 },
    { "color"_L1 } } };

// Levels of the record: the root object, a section, an element, a stroke's points, a point.
constexpr int SectionDepth = 2, ElementDepth = 3, PointsDepth = 4, PointDepth = 5;

QString NewerRecordMessage()
{
    return QStringLiteral("この編集情報は新しいバージョンのプログラムで保存されたため、開けません。\r\n"
                          "一部の注釈が失われないよう、プログラムを更新してから開いてください。");
}

QString NotAnObject(QLatin1StringView AKey)
{
    return QStringLiteral("'%1' の要素がオブジェクトではありません").arg(AKey);
}

// A stroke's "points" array, read point by point; Problem names the first bad point.
struct TPoints
{
    // Present and IsArray let ReadLine tell a stroke without points from one whose "points" has
    // the wrong type. Read itself reports neither.
    bool Present = false;
    bool IsArray = false;
    std::vector<QPoint> Points;
    QString Problem;

    // Starts from a fresh state, so a repeated "points" member replaces the earlier points along
    // with any problem they had.
    void Read(TJsonCursor &c)
    {
        *this = TPoints();
        Present = true;
        if (c.Peek() != '[') {
            // The value sits in an element one level above PointsDepth, hence the added 1: the
            // levels left are MaxRecordNesting less the three already open.
            c.SkipValue(MaxRecordNesting - PointsDepth + 1);
            return;
        }
        IsArray = true;
        c.Expect('[');
        // An empty array is accepted: the stroke is read with no points.
        if (c.Take(']'))
            return;
        do {
            if (c.Peek() != '{') {
                c.SkipValue(MaxRecordNesting - PointsDepth);
                Keep(NotAnObject("points"_L1));
                continue;
            }
            TElement<2> p(PointMembers);
            p.Read(c, PointDepth);
            std::int32_t x = 0, y = 0;
            // The && means a point with both coordinates bad is reported for x. Points after a
            // problem are still parsed, to keep the cursor in step, but no longer stored.
            if (p.Coordinate("x"_L1, x) && p.Coordinate("y"_L1, y)) {
                if (Problem.isEmpty())
                    Points.emplace_back(x, y);
            } else {
                Keep(p.Problem);
            }
        } while (c.Take(','));
        c.Expect(']');
    }

    // Records the first problem and drops the points gathered so far, since a stroke with a bad
    // point is not built.
    void Keep(const QString &AProblem)
    {
        if (Problem.isEmpty())
            Problem = AProblem;
        Points = {};
    }
};

// One section's list and the first problem among its elements; after a problem nothing
// more is kept, since the record will not be used.
template <class T> struct TSection
{
    TOwningList<T> List;
    QString Problem;
};

// Reads one record from the cursor it is given, which it borrows. The sections may come in any
// order in the text; each fills its own TSection, and Read joins them once the root object has
// closed. Read moves the lists out, so a reader serves for one record.
class TRecordReader
{
public:
    explicit TRecordReader(TJsonCursor &ACursor)
        : c(ACursor)
    {
    }

    TParsedEditRecord Read()
    {
        TParsedEditRecord out;
        if (c.Peek() != '{') {
            // The value is still consumed, so that the caller's end-of-text check can tell a valid
            // JSON value of the wrong type from text that is not JSON.
            c.SkipValue(MaxRecordNesting);
            out.Problem = QStringLiteral("編集情報がJSONオブジェクトではありません");
            return out;
        }
        c.Expect('{');
        if (!c.Take('}')) {
            do {
                TJsonCursor::TKeyBuffer buffer;
                const QStringView key = c.Key(buffer);
                c.Expect(':');
                // Unknown root members are passed over; the root object has used one level of the
                // nesting limit.
                if (!ReadSection(key))
                    c.SkipValue(MaxRecordNesting - 1);
            } while (c.Take(','));
            c.Expect('}');
        }
        // A newer record may hold marks this program does not know: it is refused whole
        // rather than opened without them.
        for (const QString *p : { &FVersionProblem, &FLines.Problem, &FTexts.Problem, &FShapes.Problem,
                 &FMosaics.Problem, &FBlurAreas.Problem, &FRedactions.Problem, &FSteps.Problem,
                 &FCallouts.Problem })
            if (out.Problem.isEmpty())
                out.Problem = *p;
        // The lists are handed over even when a problem was found, and may then be incomplete.
        // TParsedEditRecord::Take refuses such a record.
        out.Record.Lines = std::move(FLines.List);
        out.Record.Texts = std::move(FTexts.List);
        out.Record.Shapes = std::move(FShapes.List);
        out.Record.Mosaics = std::move(FMosaics.List);
        out.Record.BlurAreas = std::move(FBlurAreas.List);
        out.Record.Redactions = std::move(FRedactions.List);
        out.Record.Steps = std::move(FSteps.List);
        out.Record.Callouts = std::move(FCallouts.List);
        return out;
    }

private:
    // Reads the value of a root member that names a section; false for other members.
    bool ReadSection(QStringView AKey)
    {
        // Each lambda binds the section to the reader for one of its elements; the name is passed
        // again for use in messages. Mosaics and blurs have the same limit, counted separately.
        if (AKey == "lines"_L1)
            ReadElements(FLines, "lines"_L1, MaxStrokes, [this](auto &s) { return ReadLine(s); });
        else if (AKey == "texts"_L1)
            ReadElements(FTexts, "texts"_L1, MaxTexts, [this](auto &s) { return ReadText(s); });
        else if (AKey == "shapes"_L1)
            ReadElements(FShapes, "shapes"_L1, MaxShapes, [this](auto &s) { return ReadShape(s); });
        else if (AKey == "mosaics"_L1)
            ReadElements(FMosaics, "mosaics"_L1, MaxEffectAreas, [this](auto &s) { return ReadMosaic(s); });
        else if (AKey == "blurs"_L1)
            ReadElements(FBlurAreas, "blurs"_L1, MaxEffectAreas, [this](auto &s) { return ReadBlur(s); });
        else if (AKey == "redactions"_L1)
            ReadElements(FRedactions, "redactions"_L1, MaxRedactions, [this](auto &s) { return ReadRedaction(s); });
        else if (AKey == "steps"_L1)
            ReadElements(FSteps, "steps"_L1, MaxSteps, [this](auto &s) { return ReadStep(s); });
        else if (AKey == "callouts"_L1)
            ReadElements(FCallouts, "callouts"_L1, MaxCallouts, [this](auto &s) { return ReadCallout(s); });
        else if (AKey == "version"_L1)
            ReadVersion();
        else
            return false;
        return true;
    }

    // A section that is not an array is skipped and its list stays empty; a section named
    // twice counts once, with its last value.
    template <class T, class F>
    void ReadElements(TSection<T> &ASection, QLatin1StringView AKey, int AMaxCount, F AReadElement)
    {
        // Clears the list and problem of an earlier section of the same name, so a fault in the
        // first "lines" does not count if a second one follows.
        ASection = TSection<T>();
        // The point total spans the strokes of one "lines" section; left as it was, the points of
        // a replaced section would count against the limit.
        if (AKey == "lines"_L1)
            FPointCount = 0;
        if (c.Peek() != '[') {
            c.SkipValue(MaxRecordNesting - 1);
            return;
        }
        c.Expect('[');
        if (c.Take(']'))
            return;
        do {
            if (c.Peek() != '{') {
                // The array is the second level, so an element that is not an object has the
                // remaining levels to nest in.
                c.SkipValue(MaxRecordNesting - SectionDepth);
                if (ASection.Problem.isEmpty())
                    ASection.Problem = NotAnObject(AKey);
                continue;
            }
            // An element that is dropped unread (an unknown shape type) gives nothing.
            std::unique_ptr<T> element = AReadElement(ASection.Problem);
            // After a problem the elements are still read, which moves the cursor past them and
            // lets later syntax errors surface, but none is added.
            if (!element || !ASection.Problem.isEmpty())
                continue;
            // Counts elements kept, so dropped shapes do not use up the limit. With a limit of 2,
            // a third good element sets the problem and empties the list.
            if (ASection.List.Count() >= AMaxCount) {
                ASection.Problem = QStringLiteral("'%1' の要素が多すぎます（%2 個まで）").arg(AKey).arg(AMaxCount);
                ASection.List.Clear();
                continue;
            }
            ASection.List.Add(std::move(element));
        } while (c.Take(','));
        c.Expect(']');
    }

    // Each reads the element at the cursor; on a problem it sets AProblem when that is
    // still empty and returns nothing.
    std::unique_ptr<TDrawLine> ReadLine(QString &AProblem)
    {
        TElement<5> e(LineMembers);
        TPoints points;
        // Points are read when the cursor meets them, wherever "points" stands among the members,
        // but judged only after the other members have passed.
        e.Read(c, ElementDepth, [&](QStringView AKey, TJsonCursor &) {
            if (AKey != "points"_L1)
                return false;
            points.Read(c);
            return true;
        });
        auto line = std::make_unique<TDrawLine>();
        std::int32_t style = 0;
        std::uint8_t styleByte = 0;
        // The && chain fixes which fault is named: a bad color is reported before a bad width,
        // whatever their order in the text. LowStyle must follow the read of style, whose value it
        // narrows.
        const bool ok = e.Color("color"_L1, line->Color) && e.Integer("width"_L1, 0, MaxPenWidth, line->Width)
            && e.Integer("style"_L1, style) && LowStyle(e, style, styleByte)
            && e.Boolean("highlighter"_L1, line->IsHighlighter) && e.LowByte("alpha"_L1, line->Alpha);
        QString problem = e.Problem;
        if (ok) {
            if (!points.Present)
                problem = QStringLiteral("値 'points' が見つかりません");
            else if (!points.IsArray)
                problem = QStringLiteral("値 'points' は配列ではありません");
            else
                problem = points.Problem;
        }
        // The limit is on the points of all strokes together, not per stroke: with a limit of 10,
        // strokes of 6 and 5 points fail at the second. The sum is made in 64 bits so it cannot
        // overflow before it is compared.
        if (problem.isEmpty() && std::int64_t(FPointCount) + std::int64_t(points.Points.size()) > MaxStrokePoints)
            problem = QStringLiteral("'points' の点が多すぎます（全体で %1 個まで）").arg(MaxStrokePoints);
        if (!problem.isEmpty()) {
            if (AProblem.isEmpty())
                AProblem = problem;
            return nullptr;
        }
        // Counted after the checks, so a refused stroke adds nothing and the total never passes
        // MaxStrokePoints.
        FPointCount += int(points.Points.size());
        line->Style = TPenStyle(styleByte);
        line->Points = std::move(points.Points);
        return line;
    }

    // "style" keeps its low eight bits, which must name a pen style.
    static bool LowStyle(TElement<5> &e, std::int32_t AStyle, std::uint8_t &AOut)
    {
        // A style of 256 is accepted as 0. The message below names the number as it stood in the
        // record, not the narrowed one.
        AOut = std::uint8_t(std::uint32_t(AStyle) & 0xFF);
        if (AOut <= MaxPenStyle)
            return true;
        e.Problem
            = QStringLiteral("値 'style' の %1 は範囲外です（下位 8 ビットが 0 〜 %2）").arg(AStyle).arg(MaxPenStyle);
        return false;
    }

    // Shared ending of the element readers: hands the element back when its reads succeeded,
    // otherwise destroys it and passes on the problem, unless an earlier element of the section
    // already set one.
    template <class T, std::size_t N>
    std::unique_ptr<T> Finish(std::unique_ptr<T> AElement, bool AOk, TElement<N> &e, QString &AProblem)
    {
        if (AOk)
            return AElement;
        if (AProblem.isEmpty())
            AProblem = e.Problem;
        return nullptr;
    }

    std::unique_ptr<TDrawText> ReadText(QString &AProblem)
    {
        TElement<8> e(TextMembers);
        e.Read(c, ElementDepth);
        auto t = std::make_unique<TDrawText>();
        const bool ok = e.Coordinate("x"_L1, t->X) && e.Coordinate("y"_L1, t->Y) && e.String("text"_L1, t->Text)
            && e.Color("color"_L1, t->Color) && e.Integer("size"_L1, MinTextSize, MaxTextSize, t->Size)
            && e.String("font"_L1, t->FontName) && e.Boolean("bold"_L1, t->Bold) && e.Boolean("italic"_L1, t->Italic);
        return Finish(std::move(t), ok, e, AProblem);
    }

    std::unique_ptr<TDrawShape> ReadShape(QString &AProblem)
    {
        TElement<10> e(ShapeMembers);
        e.Read(c, ElementDepth);
        // The type is checked before anything else, so a shape of an unknown type is dropped
        // without a problem even if its other members are missing or bad. A missing or non-integer
        // type is a problem.
        std::int32_t type = 0;
        if (!e.Integer("type"_L1, type))
            return Finish(std::unique_ptr<TDrawShape>(), false, e, AProblem);
        // Types the tools do not create (the right triangle among them) are dropped unread.
        if (type < stRectangle || type > stTriangle)
            return nullptr;
        auto s = std::make_unique<TDrawShape>();
        s->ShapeType = TShapeType(type);
        const bool ok = e.Coordinate("left"_L1, s->Left) && e.Coordinate("top"_L1, s->Top)
            && e.Coordinate("right"_L1, s->Right) && e.Coordinate("bottom"_L1, s->Bottom)
            && e.Color("borderColor"_L1, s->BorderColor) && e.Integer("borderWidth"_L1, 0, MaxPenWidth, s->BorderWidth)
            && e.Boolean("fillEnabled"_L1, s->FillEnabled) && e.Color("fillColor"_L1, s->FillColor)
            && e.LowByte("fillAlpha"_L1, s->FillAlpha);
        return Finish(std::move(s), ok, e, AProblem);
    }

    std::unique_ptr<TMosaicArea> ReadMosaic(QString &AProblem)
    {
        TElement<5> e(MosaicMembers);
        e.Read(c, ElementDepth);
        auto m = std::make_unique<TMosaicArea>();
        const bool ok = e.Coordinate("left"_L1, m->Left) && e.Coordinate("top"_L1, m->Top)
            && e.Coordinate("right"_L1, m->Right) && e.Coordinate("bottom"_L1, m->Bottom)
            && e.Integer("blockSize"_L1, 0, MaxBlockSize, m->BlockSize);
        return Finish(std::move(m), ok, e, AProblem);
    }

    std::unique_ptr<TBlurArea> ReadBlur(QString &AProblem)
    {
        TElement<5> e(BlurMembers);
        e.Read(c, ElementDepth);
        auto b = std::make_unique<TBlurArea>();
        const bool ok = e.Coordinate("left"_L1, b->Left) && e.Coordinate("top"_L1, b->Top)
            && e.Coordinate("right"_L1, b->Right) && e.Coordinate("bottom"_L1, b->Bottom)
            && e.Integer("radius"_L1, 0, MaxBlurRadius, b->Radius);
        return Finish(std::move(b), ok, e, AProblem);
    }

    std::unique_ptr<TRedaction> ReadRedaction(QString &AProblem)
    {
        TElement<5> e(RedactionMembers);
        e.Read(c, ElementDepth);
        auto r = std::make_unique<TRedaction>();
        const bool ok = e.Coordinate("left"_L1, r->Left) && e.Coordinate("top"_L1, r->Top)
            && e.Coordinate("right"_L1, r->Right) && e.Coordinate("bottom"_L1, r->Bottom)
            && e.Color("color"_L1, r->Color);
        return Finish(std::move(r), ok, e, AProblem);
    }

    std::unique_ptr<TStepMarker> ReadStep(QString &AProblem)
    {
        TElement<8> e(StepMembers);
        e.Read(c, ElementDepth);
        auto m = std::make_unique<TStepMarker>();
        std::int32_t style = 0;
        // Negative series numbers are refused, while first and style must lie within their own
        // limits.
        const bool ok = e.Coordinate("left"_L1, m->Left) && e.Coordinate("top"_L1, m->Top)
            && e.Coordinate("right"_L1, m->Right) && e.Coordinate("bottom"_L1, m->Bottom)
            && e.Color("color"_L1, m->Color)
            && e.Integer("series"_L1, 0, std::numeric_limits<std::int32_t>::max(), m->Series)
            && e.Integer("first"_L1, MinStepFirst, MaxStepFirst, m->First)
            && e.Integer("style"_L1, ssDigits, ssLetters, style);
        // Style goes through a plain integer because Integer writes an int32; the range check in
        // the chain above has already limited it for a marker that is returned.
        m->Style = TStepStyle(style);
        return Finish(std::move(m), ok, e, AProblem);
    }

    std::unique_ptr<TCallout> ReadCallout(QString &AProblem)
    {
        TElement<9> e(CalloutMembers);
        e.Read(c, ElementDepth);
        auto o = std::make_unique<TCallout>();
        const bool ok = e.Coordinate("left"_L1, o->Left) && e.Coordinate("top"_L1, o->Top)
            && e.Coordinate("right"_L1, o->Right) && e.Coordinate("bottom"_L1, o->Bottom)
            && e.Coordinate("pointX"_L1, o->PointX) && e.Coordinate("pointY"_L1, o->PointY)
            && e.String("text"_L1, o->Text) && e.Color("color"_L1, o->Color)
            && e.Integer("size"_L1, MinTextSize, MaxTextSize, o->Size);
        return Finish(std::move(o), ok, e, AProblem);
    }

    // Only a number above the program's own version is a problem: records were read without
    // looking at it before, and a missing or odd one still means the first version.
    void ReadVersion()
    {
        // Clearing first lets the last of several "version" members decide.
        FVersionProblem.clear();
        const char next = c.Peek();
        // A minus sign or a digit is what a JSON number can start with; a string, null or other
        // value is skipped and raises no objection.
        if (next != '-' && (next < '0' || next > '9')) {
            c.SkipValue(MaxRecordNesting - 1);
            return;
        }
        const double version = c.Number();
        // Compared as a double, so a fraction above the current version is refused too, while zero
        // and negative numbers pass.
        if (version > CurrentRecordVersion)
            FVersionProblem = NewerRecordMessage();
    }

    TJsonCursor &c;
    QString FVersionProblem;
    TSection<TRedaction> FRedactions;
    TSection<TStepMarker> FSteps;
    TSection<TCallout> FCallouts;
    TSection<TDrawLine> FLines;
    TSection<TDrawText> FTexts;
    TSection<TDrawShape> FShapes;
    TSection<TMosaicArea> FMosaics;
    TSection<TBlurArea> FBlurAreas;
    int FPointCount = 0;
};

} // namespace

// Callable on an rvalue, because it moves the annotations out and leaves the parsed record spent.
// This is where a problem noted while reading turns into an error.
TAnnotations TParsedEditRecord::Take() &&
{
    if (!Problem.isEmpty())
        throw TAppError(Problem);
    return std::move(Record);
}

// Has three outcomes: no value when the text is not well-formed JSON, a record whose Problem is
// set when the JSON is sound but its content is not, and TAppError when it nests too deep. A
// returned record therefore still has to go through Take.
std::optional<TParsedEditRecord> ParseEditRecord(const QByteArray &AFileContent)
{
    // A UTF-8 byte order mark is three bytes that are not part of the JSON, so the cursor starts
    // behind it.
    const qsizetype bom = AFileContent.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // fromRawData shares the caller's bytes without copying; text and cursor must not outlive
    // AFileContent, and here they end with the call.
    const QByteArray text = QByteArray::fromRawData(AFileContent.constData() + bom, AFileContent.size() - bom);
    TJsonCursor cursor(text);
    try {
        TRecordReader reader(cursor);
        TParsedEditRecord record = reader.Read();
        // Anything left after the root value makes the whole text invalid, even when the record
        // itself read well.
        if (!cursor.AtEnd())
            return std::nullopt;
        return record;
    } catch (const TJsonSyntaxError &) {
        return std::nullopt;
    } catch (const TJsonDepthError &) {
        throw TAppError(QStringLiteral("編集情報の入れ子が深すぎます（%1 階層まで）").arg(MaxRecordNesting));
    }
}

// Counts and sizes within their single limits can still add up to too much drawing, so the total
// for this picture size is checked as well. A cost equal to the limit passes.
void CheckDrawingCost(const TAnnotationLists &ALists, QSize APicture)
{
    if (DrawingCost(ALists, APicture) > MaxDrawingCost)
        throw TAppError(QStringLiteral("編集情報の注釈が多すぎるか大きすぎるため、開けません。"));
}

QByteArray ReadEditRecordFile(const QString &AFileName)
{
    const QString shown = QDir::toNativeSeparators(AFileName);
    const auto tooLarge = [&] {
        return TAppError(
            QStringLiteral("編集情報（JSON）が大きすぎます（%1 MB まで）。\r\n").arg(MaxRecordFileBytes >> 20) + shown);
    };
    // Refuses an oversized file before opening it. For a file that does not exist QFileInfo gives
    // size 0, so that case goes on to open, which supplies the error text.
    if (QFileInfo(AFileName).size() > MaxRecordFileBytes)
        throw tooLarge();
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TAppError(shown + QStringLiteral("\r\n") + file.errorString());
    // The file may have grown since its size was looked at.
    QByteArray content = file.read(std::min<qint64>(file.size(), MaxRecordFileBytes) + 1);
    // The one byte asked for beyond the limit makes an overgrown file show here, while memory use
    // stays bounded.
    if (content.size() > MaxRecordFileBytes)
        throw tooLarge();
    // QFile::read returns a QByteArray and cannot signal failure through it, so the error state
    // has to be asked for; otherwise a failed read would look like a short or empty record.
    if (file.error() != QFileDevice::NoError)
        throw TAppError(shown + QStringLiteral("\r\n") + file.errorString());
    return content;
}
