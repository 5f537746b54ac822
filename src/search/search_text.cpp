/*
 * Folds text to a form fit for comparing and picks from a text the pieces that contain a folded
 * query, matching in that form but returning the pieces as written.
 */
#include "search/search_text.h"

#include <QRegularExpression>

QString SearchForm(const QString &AText)
{
    return AText.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QStringList MatchingWords(const QString &AText, const QString &AFoldedQuery)
{
    QStringList matches;
    if (AFoldedQuery.isEmpty())
        return matches;
    static const QRegularExpression lines(QStringLiteral("[\\r\\n]+"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const bool severalWords = AFoldedQuery.contains(blanks);
    // Splitting at blanks would cut apart the text that a query such as "red car" has to match, so
    // whole lines are compared then.
    const QStringList pieces = AText.split(severalWords ? lines : blanks, Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QString word = piece.trimmed();
        if (SearchForm(word).contains(AFoldedQuery) && !matches.contains(word))
            matches << word;
    }
    return matches;
}
