#include "files/edit_record_reader.h"

#include "base/app_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

QJsonValue Required(const QJsonObject &AObject, const QString &AKey)
{
    const auto it = AObject.constFind(AKey);
    if (it == AObject.constEnd())
        throw TAppError(QStringLiteral("値 '%1' が見つかりません").arg(AKey));
    return *it;
}

std::int32_t ReadInteger(const QJsonObject &AObject, const QString &AKey)
{
    const QJsonValue v = Required(AObject, AKey);
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::trunc(d) || d < std::numeric_limits<std::int32_t>::min()
        || d > std::numeric_limits<std::int32_t>::max())
        throw TAppError(QStringLiteral("値 '%1' を整数に変換できません").arg(AKey));
    return std::int32_t(d);
}

std::uint8_t ReadLowByte(const QJsonObject &AObject, const QString &AKey)
{
    return std::uint8_t(std::uint32_t(ReadInteger(AObject, AKey)) & 0xFF);
}

bool ReadBoolean(const QJsonObject &AObject, const QString &AKey)
{
    const QJsonValue v = Required(AObject, AKey);
    if (!v.isBool())
        throw TAppError(QStringLiteral("値 '%1' を真偽値に変換できません").arg(AKey));
    return v.toBool();
}

QString ReadString(const QJsonObject &AObject, const QString &AKey)
{
    const QJsonValue v = Required(AObject, AKey);
    if (!v.isString())
        throw TAppError(QStringLiteral("値 '%1' を文字列に変換できません").arg(AKey));
    return v.toString();
}

QJsonObject ElementObject(const QJsonValue &AElement, const QString &AKey)
{
    if (!AElement.isObject())
        throw TAppError(QStringLiteral("'%1' の要素がオブジェクトではありません").arg(AKey));
    return AElement.toObject();
}

TColor ReadColor(const QJsonObject &AObject, const QString &AKey)
{
    return TColor(ReadInteger(AObject, AKey));
}

void ReadLine(const QJsonObject &o, TOwningList<TDrawLine> &ALines)
{
    auto line = std::make_unique<TDrawLine>();
    line->Color = ReadColor(o, QStringLiteral("color"));
    line->Width = ReadInteger(o, QStringLiteral("width"));
    line->Style = TPenStyle(ReadLowByte(o, QStringLiteral("style")));
    line->IsHighlighter = ReadBoolean(o, QStringLiteral("highlighter"));
    line->Alpha = ReadLowByte(o, QStringLiteral("alpha"));
    const QString pointsKey = QStringLiteral("points");
    const QJsonValue points = Required(o, pointsKey);
    if (!points.isArray())
        throw TAppError(QStringLiteral("値 '%1' は配列ではありません").arg(pointsKey));
    for (const QJsonValue &pv : points.toArray()) {
        const QJsonObject p = ElementObject(pv, pointsKey);
        const std::int32_t x = ReadInteger(p, QStringLiteral("x"));
        line->Points.emplace_back(x, ReadInteger(p, QStringLiteral("y")));
    }
    ALines.Add(std::move(line));
}

void ReadText(const QJsonObject &o, TOwningList<TDrawText> &ATexts)
{
    auto text = std::make_unique<TDrawText>();
    text->X = ReadInteger(o, QStringLiteral("x"));
    text->Y = ReadInteger(o, QStringLiteral("y"));
    text->Text = ReadString(o, QStringLiteral("text"));
    text->Color = ReadColor(o, QStringLiteral("color"));
    text->Size = ReadInteger(o, QStringLiteral("size"));
    text->FontName = ReadString(o, QStringLiteral("font"));
    text->Bold = ReadBoolean(o, QStringLiteral("bold"));
    text->Italic = ReadBoolean(o, QStringLiteral("italic"));
    ATexts.Add(std::move(text));
}

void ReadShape(const QJsonObject &o, TOwningList<TDrawShape> &AShapes)
{
    // Types the tools do not create (the right triangle among them) are dropped unread.
    const std::int32_t type = ReadInteger(o, QStringLiteral("type"));
    if (type < stRectangle || type > stTriangle)
        return;
    auto shape = std::make_unique<TDrawShape>();
    shape->ShapeType = TShapeType(type);
    shape->Left = ReadInteger(o, QStringLiteral("left"));
    shape->Top = ReadInteger(o, QStringLiteral("top"));
    shape->Right = ReadInteger(o, QStringLiteral("right"));
    shape->Bottom = ReadInteger(o, QStringLiteral("bottom"));
    shape->BorderColor = ReadColor(o, QStringLiteral("borderColor"));
    shape->BorderWidth = ReadInteger(o, QStringLiteral("borderWidth"));
    shape->FillEnabled = ReadBoolean(o, QStringLiteral("fillEnabled"));
    shape->FillColor = ReadColor(o, QStringLiteral("fillColor"));
    shape->FillAlpha = ReadLowByte(o, QStringLiteral("fillAlpha"));
    AShapes.Add(std::move(shape));
}

void ReadMosaic(const QJsonObject &o, TOwningList<TMosaicArea> &AMosaics)
{
    auto area = std::make_unique<TMosaicArea>();
    area->Left = ReadInteger(o, QStringLiteral("left"));
    area->Top = ReadInteger(o, QStringLiteral("top"));
    area->Right = ReadInteger(o, QStringLiteral("right"));
    area->Bottom = ReadInteger(o, QStringLiteral("bottom"));
    area->BlockSize = ReadInteger(o, QStringLiteral("blockSize"));
    AMosaics.Add(std::move(area));
}

void ReadBlur(const QJsonObject &o, TOwningList<TBlurArea> &ABlurAreas)
{
    auto area = std::make_unique<TBlurArea>();
    area->Left = ReadInteger(o, QStringLiteral("left"));
    area->Top = ReadInteger(o, QStringLiteral("top"));
    area->Right = ReadInteger(o, QStringLiteral("right"));
    area->Bottom = ReadInteger(o, QStringLiteral("bottom"));
    area->Radius = ReadInteger(o, QStringLiteral("radius"));
    ABlurAreas.Add(std::move(area));
}

template <class T, class F>
void ReadSection(const QJsonObject &ARoot, const QString &AKey, TOwningList<T> &AList, F AReadElement)
{
    const QJsonValue section = ARoot.value(AKey);
    if (!section.isArray())
        return;
    for (const QJsonValue &element : section.toArray())
        AReadElement(ElementObject(element, AKey), AList);
}

} // namespace

std::optional<QJsonValue> ParseEditRecord(const QByteArray &AFileContent)
{
    QByteArray text = AFileContent;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (doc.isObject())
        return QJsonValue(doc.object());
    if (doc.isArray())
        return QJsonValue(doc.array());
    // A lone number, string or literal is valid JSON that Qt only parses inside an array.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']');
    if (wrapped.isArray() && wrapped.array().size() == 1)
        return wrapped.array().first();
    return std::nullopt;
}

void ReadEditRecord(const QJsonValue &ARecord, const TEditRecordTargets &ALists)
{
    if (!ARecord.isObject())
        throw TAppError(QStringLiteral("編集情報がJSONオブジェクトではありません"));
    const QJsonObject root = ARecord.toObject();
    ReadSection(root, QStringLiteral("lines"), ALists.Lines, ReadLine);
    ReadSection(root, QStringLiteral("texts"), ALists.Texts, ReadText);
    ReadSection(root, QStringLiteral("shapes"), ALists.Shapes, ReadShape);
    ReadSection(root, QStringLiteral("mosaics"), ALists.Mosaics, ReadMosaic);
    ReadSection(root, QStringLiteral("blurs"), ALists.BlurAreas, ReadBlur);
}
