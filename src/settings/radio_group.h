#pragma once

#include <QGroupBox>

class QButtonGroup;

// A captioned group of radio buttons chosen by index; -1 when none is chosen.
class TRadioGroup : public QGroupBox
{
public:
    TRadioGroup(const QString &ACaption, const QStringList &AItems, QWidget *parent);

    int ItemIndex() const;
    // An index beyond the last item chooses the last one; one below 0 chooses none.
    void SetItemIndex(int AIndex);
    int Count() const;

private:
    QButtonGroup *FButtons;
};
