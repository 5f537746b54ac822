#pragma once

#include <QString>

// What a new text is written in.
inline const QString DefaultTextFamily = QStringLiteral("ＭＳ ゴシック");

// The family a text is drawn in: its own when this machine has it or a substitute for it,
// else DefaultTextFamily. Records travel between machines and may name any family; Qt
// would search its fallbacks anew for every such name at every size. The text itself keeps
// the name it gave, so that saving it again changes nothing.
const QString &DrawingFamily(const QString &name);
