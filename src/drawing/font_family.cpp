#include "drawing/font_family.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QSet>

namespace {

// More names than any one record holds, so that a record's own never push each other out.
constexpr qsizetype MaxNames = 65536;

} // namespace

const QString &DrawingFamily(const QString &name)
{
    // Saves draw on their own threads.
    static QMutex mutex;
    static QSet<QString> installed;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&mutex);
    if (installed.isEmpty())
        for (const QString &family : QFontDatabase::families())
            installed.insert(family.toCaseFolded());
    auto found = known.constFind(name);
    if (found == known.cend()) {
        if (known.size() >= MaxNames)
            known.clear();
        found = known.insert(name, installed.contains(name.toCaseFolded()) || !QFont::substitutes(name).isEmpty());
    }
    return *found ? name : DefaultTextFamily;
}
