/*
 * Fills Qt's process-wide substitution table with Japanese fonts to use where a Windows font is
 * not installed. Each list is in order of preference, its second name serving when the first is
 * missing too.
 */
#include "app/font_substitutions.h"

#include <QFont>
#include <QStringList>

void RegisterFontSubstitutions()
{
    const QStringList gothic { QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP") };
    const QStringList pgothic { QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") };
    const QStringList mincho { QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP") };
    const QStringList ui { QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic") };

    // Substitutes are looked up by family name, so the Japanese and the English spelling each need
    // their own entry.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), gothic);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), pgothic);
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), pgothic);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), mincho);
    QFont::insertSubstitutions(QStringLiteral("MS Mincho"), mincho);
    for (const char *name : { "メイリオ", "Meiryo", "Yu Gothic UI", "Segoe UI" })
        QFont::insertSubstitutions(QString::fromUtf8(name), ui);
}
