// TEMPORARY until the text tool lands: the size list's order.
#include "editor/capture_window.h"

#include <QComboBox>

// Swaps item texts pairwise until their numbers ascend, so "8" comes before "10", then selects the
// entry equal to FTextSize again, since its position may have changed.
void TfrmCapture::SortTextSizes()
{
    for (int i = 0; i < cmbSize->count(); ++i)
        for (int j = i + 1; j < cmbSize->count(); ++j)
            if (cmbSize->itemText(j).toInt() < cmbSize->itemText(i).toInt()) {
                const QString a = cmbSize->itemText(i);
                cmbSize->setItemText(i, cmbSize->itemText(j));
                cmbSize->setItemText(j, a);
            }
    cmbSize->setCurrentIndex(cmbSize->findText(QString::number(FTextSize)));
}
